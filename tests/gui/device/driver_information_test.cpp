// "&Driver Information" in the real window: the maker's name and the controls the device
// offers, as the dialog shows them, and when the dialog does not open at all.

#include "device_dialog_fixture.h"

#include "device/info_dlg.h"
#include "panes/audio_controls.h"
#include "platform/framework/dialog_template.h"
#include "res/resource_ids.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <vector>

namespace {

using tarvelo::waveout::Call;

// What the open dialog shows: the maker, then the pitch, rate and volume boxes.
struct Shown {
    QString manufacturer;
    bool pitch;
    bool rate;
    bool volume;
    bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& s, std::ostream* os)
{
    *os << '"' << s.manufacturer.toStdString() << "\" pitch " << s.pitch << " rate " << s.rate << " volume "
        << s.volume;
}

bool Checked(QDialog& dialog, UINT id)
{
    auto* box = qobject_cast<QAbstractButton*>(findDialogItem(&dialog, id));
    EXPECT_NE(box, nullptr) << id;
    return box && box->isChecked();
}

Shown Read(QDialog& dialog)
{
    auto* label = qobject_cast<QLabel*>(findDialogItem(&dialog, IDC_MANUFACTURER));
    EXPECT_NE(label, nullptr);
    return Shown{label ? label->text() : QString(), Checked(dialog, IDC_PITCH_CONTROL),
                 Checked(dialog, IDC_RATE_CONTROL), Checked(dialog, IDC_VOLUME_CONTROL)};
}

}  // namespace

using DriverInformationTest = DeviceDialogTest;

// The boxes show what the device offers; a control once shown stays checked for the
// document's life, whatever the device says later. The maker's name is replaced every time.
TEST_F(DriverInformationTest, ShowsTheMakerAndEveryControlOfferedSoFar)
{
    const struct {
        WORD mid;
        DWORD support;
        Shown shown;
    } runs[] = {
        {1, WAVECAPS_VOLUME, {"Microsoft Corporation", false, false, true}},
        {13, WAVECAPS_PITCH, {"Hewlett-Packard Company", true, false, true}},
        {0, 0, {"", true, false, true}},
        {65535, WAVECAPS_PLAYBACKRATE, {"extensible MID mapping", true, true, true}},
        {267, 0, {"", true, true, true}},
    };
    PlayListOfOne();
    for (const auto& run : runs) {
        SCOPED_TRACE(run.mid);
        m_device.setMid(run.mid);
        m_device.setSupport(run.support);
        Shown shown{};
        ASSERT_TRUE(WithDialog(ID_HELP_DRIVERINFORMATION, [&](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Audio Device Information"));
            shown = Read(dialog);
            QTest::keyClick(&dialog, Qt::Key_Return);
        }));
        EXPECT_EQ(shown, run.shown);
        EXPECT_EQ(Doc().m_pCaps, nullptr);
        EXPECT_EQ(Doc().m_waveHeader.lpData, nullptr) << "the test load keeps no data";
    }
    EXPECT_TRUE(m_messages.empty());
}

// The boxes only display: a click or the space bar changes none, and OK leaves the members.
TEST_F(DriverInformationTest, TheCheckBoxesCannotBeChanged)
{
    PlayListOfOne();
    m_device.setSupport(WAVECAPS_VOLUME);
    ASSERT_TRUE(WithDialog(ID_HELP_DRIVERINFORMATION, [&](QDialog& dialog) {
        for (UINT id : {IDC_PITCH_CONTROL, IDC_RATE_CONTROL, IDC_VOLUME_CONTROL}) {
            auto* box = qobject_cast<QAbstractButton*>(findDialogItem(&dialog, id));
            ASSERT_NE(box, nullptr);
            QTest::mouseClick(box, Qt::LeftButton);
            QTest::keyClick(box, Qt::Key_Space);
        }
        EXPECT_EQ(Read(dialog), (Shown{"Microsoft Corporation", false, false, true}));
        QTest::mouseClick(qobject_cast<QAbstractButton*>(findDialogItem(&dialog, IDC_OK)), Qt::LeftButton);
    }));
    const CInfoDlg& info = Doc().InfoDialog();
    EXPECT_EQ(info.m_strManufacturer, QStringLiteral("Microsoft Corporation"));
    EXPECT_EQ(info.m_bPitchControl, 0);
    EXPECT_EQ(info.m_bRateControl, 0);
    EXPECT_EQ(info.m_bVolumeControl, 1);
}

TEST_F(DriverInformationTest, WhileAFilePlaysTheCommandStopsItFirst)
{
    PlayListOfOne(2000);
    Frame()->RouteCommand(ID_PLAY_PLAY);
    ASSERT_EQ(m_device.openSessions(), 1);
    CAudioControls* panel = Doc().FindTransportPanel();
    auto* play = qobject_cast<QAbstractButton*>(panel->GetDlgItem(IDC_PLAY));
    ASSERT_EQ(play->text(), QStringLiteral("Pause"));

    ASSERT_TRUE(WithDialog(ID_HELP_DRIVERINFORMATION, [&](QDialog& dialog) {
        EXPECT_EQ(m_device.openSessions(), 0);
        EXPECT_EQ(Doc().m_hWaveOut, nullptr);
        EXPECT_EQ(play->text(), QStringLiteral("Play"));
        EXPECT_EQ(Doc().m_bPaused, TRUE);
        dialog.reject();
    }));
    EXPECT_TRUE(m_messages.empty());
}

// Without a current file that plays, or without the device's answer, there is no dialog: only
// the loader's message, or the device error's.
TEST_F(DriverInformationTest, NoDialogWithoutAFileThatPlaysOrTheDevicesAnswer)
{
    WCHAR text[MAXERRORLENGTH] = {};
    ASSERT_EQ(waveOutGetErrorTextW(MMSYSERR_NODRIVER, text, MAXERRORLENGTH), MMSYSERR_NOERROR);
    const QString notWav = SystemPathOf(MakeFile(QStringLiteral("notes.wav"), "plain text, not a RIFF file at all"));
    const struct {
        const char* name;
        bool emptyList;
        bool notAWavFile;
        bool capsFail;
        std::vector<QString> messages;
    } cases[] = {
        {"empty play list", true, false, false, {}},
        {"not a WAV file", false, true, false, {QStringLiteral("The file specified is not a wav format file")}},
        {"the device does not answer", false, false, true, {QString::fromUtf16(text)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayListOfOne();
        if (c.emptyList)
            Doc().m_fileList.clear();
        if (c.notAWavFile)
            Doc().m_fileList = {notWav};
        if (c.capsFail)
            m_device.failNext(Call::Caps, MMSYSERR_NODRIVER);
        m_messages.clear();

        EXPECT_FALSE(WithDialog(ID_HELP_DRIVERINFORMATION, [](QDialog& dialog) { dialog.reject(); }));

        std::vector<QString> texts;
        for (const MessageBoxRequest& box : m_messages)
            texts.push_back(box.text);
        EXPECT_EQ(texts, c.messages);
        EXPECT_EQ(Doc().m_pCaps, nullptr);
        EXPECT_EQ(Doc().m_waveHeader.lpData, nullptr);
    }
}
