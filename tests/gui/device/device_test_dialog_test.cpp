// "&Test Device" in the real window: the keyboard, the melody field and Play, with the tones
// on the test device.

#include "device_dialog_fixture.h"

#include "panes/audio_controls.h"
#include "platform/framework/dialog_template.h"
#include "res/resource_ids.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

namespace {

using tarvelo::waveout::Call;

QAbstractButton* Button(QDialog& dialog, UINT id)
{
    auto* button = qobject_cast<QAbstractButton*>(findDialogItem(&dialog, id));
    EXPECT_NE(button, nullptr) << id;
    return button;
}

QLineEdit* Melody(QDialog& dialog)
{
    auto* edit = qobject_cast<QLineEdit*>(findDialogItem(&dialog, IDC_MELODY));
    EXPECT_NE(edit, nullptr);
    return edit;
}

}  // namespace

class DeviceTestDialogTest : public DeviceDialogTest {
protected:
    // The period of the tone the document's session plays: the distance between its first two
    // pulses, 0 for none.
    int PlayingPeriod() const
    {
        const char* data = Doc().m_waveHeader.lpData;
        if (!data || Doc().m_waveHeader.dwBufferLength < 2)
            return 0;
        for (DWORD j = 1; j < Doc().m_waveHeader.dwBufferLength; ++j)
            if (quint8(data[j]) == 160)
                return quint8(data[0]) == 160 ? int(j) : 0;
        return 0;
    }
};

// Each key plays its note at once and adds its name; the names make the melody that Play, or
// Enter in the field, plays as one buffer. The dialog stays open through all of it.
TEST_F(DeviceTestDialogTest, KeysPlayTheirNotesAndWriteTheMelodyThatPlayPlays)
{
    const struct {
        UINT key;
        int period;
    } keys[] = {{IDC_KEY_C, 61},       {IDC_KEY_C_SHARP, 57}, {IDC_KEY_D, 54},       {IDC_KEY_D_SHARP, 51},
                {IDC_KEY_E, 48},       {IDC_KEY_F, 45},       {IDC_KEY_F_SHARP, 43}, {IDC_KEY_G, 40},
                {IDC_KEY_G_SHARP, 38}, {IDC_KEY_A, 36},       {IDC_KEY_A_SHARP, 34}, {IDC_KEY_B, 32},
                {IDC_KEY_UPPER_C, 30}};
    ASSERT_TRUE(WithDialog(ID_HELP_TESTDEVICE, [&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Audio Device Test"));
        EXPECT_EQ(Melody(dialog)->text(), QString());
        for (const auto& key : keys) {
            SCOPED_TRACE(key.key);
            QTest::mouseClick(Button(dialog, key.key), Qt::LeftButton);
            EXPECT_EQ(Doc().m_waveHeader.dwBufferLength, 8000u);
            EXPECT_EQ(PlayingPeriod(), key.period);
        }
        EXPECT_EQ(Melody(dialog)->text(), QStringLiteral("CC+DD+EFF+GG+AA+Bc"));
        // The key last clicked has the focus: Enter presses it again.
        QAbstractButton* upperC = Button(dialog, IDC_KEY_UPPER_C);
        ASSERT_TRUE(upperC->hasFocus());
        m_device.clearCalls();
        QTest::keyClick(upperC, Qt::Key_Return);
        EXPECT_EQ(Melody(dialog)->text(), QStringLiteral("CC+DD+EFF+GG+AA+Bcc"));
        EXPECT_EQ(m_device.count(Call::Write), 1);
        EXPECT_EQ(PlayingPeriod(), 30);

        Melody(dialog)->setText(QStringLiteral("CDE"));
        QTest::mouseClick(Button(dialog, IDC_OK), Qt::LeftButton);
        EXPECT_EQ(Doc().m_waveHeader.dwBufferLength, 24000u);
        EXPECT_EQ(PlayingPeriod(), 61);
        EXPECT_TRUE(dialog.isVisible());

        m_device.clearCalls();
        QTest::keyClicks(Melody(dialog), QStringLiteral("+"));
        QTest::keyClick(Melody(dialog), Qt::Key_Return);
        EXPECT_EQ(m_device.count(Call::Write), 1);
        // "CDE+" is C, D and "E+", which is no note: three names, the last of them a rest, the
        // mid level of unsigned 8-bit sound.
        ASSERT_EQ(Doc().m_waveHeader.dwBufferLength, 24000u);
        EXPECT_EQ(QByteArray(Doc().m_waveHeader.lpData + 16000, 8000), QByteArray(8000, char(0x80)));
        EXPECT_TRUE(dialog.isVisible());
        QTest::mouseClick(Button(dialog, IDC_CANCEL), Qt::LeftButton);
    }));
    // The last tone plays on after the dialog.
    EXPECT_NE(Doc().m_hWaveOut, nullptr);
    EXPECT_EQ(m_device.openSessions(), 1);
    EXPECT_TRUE(m_messages.empty());

    // The field starts empty every time.
    ASSERT_TRUE(WithDialog(ID_HELP_TESTDEVICE, [&](QDialog& dialog) {
        EXPECT_EQ(Melody(dialog)->text(), QString());
        QTest::keyClick(&dialog, Qt::Key_Escape);
    }));
}

// Play with nothing typed: an empty buffer that the device finishes at once, and no trace
// of it for the next key to trip on.
TEST_F(DeviceTestDialogTest, PlayWithAnEmptyFieldIsSilentAndHarmless)
{
    ASSERT_TRUE(WithDialog(ID_HELP_TESTDEVICE, [&](QDialog& dialog) {
        QTest::mouseClick(Button(dialog, IDC_OK), Qt::LeftButton);
        EXPECT_EQ(m_device.count(Call::Write), 1);
        EXPECT_EQ(Doc().m_hWaveOut, nullptr);
        QTest::mouseClick(Button(dialog, IDC_KEY_A), Qt::LeftButton);
        EXPECT_EQ(PlayingPeriod(), 36);
        dialog.reject();
    }));
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(DeviceTestDialogTest, WhileAFilePlaysTheTestStopsItFirst)
{
    PlayListOfOne(2000);
    Frame()->RouteCommand(ID_PLAY_PLAY);
    ASSERT_EQ(m_device.openSessions(), 1);
    auto* play = qobject_cast<QAbstractButton*>(Doc().FindTransportPanel()->GetDlgItem(IDC_PLAY));
    ASSERT_EQ(play->text(), QStringLiteral("Pause"));

    ASSERT_TRUE(WithDialog(ID_HELP_TESTDEVICE, [&](QDialog& dialog) {
        EXPECT_EQ(m_device.openSessions(), 0);
        EXPECT_EQ(Doc().m_hWaveOut, nullptr);
        EXPECT_EQ(play->text(), QStringLiteral("Play"));
        QTest::mouseClick(Button(dialog, IDC_KEY_G), Qt::LeftButton);
        EXPECT_EQ(PlayingPeriod(), 40);
        dialog.reject();
    }));
    EXPECT_TRUE(m_messages.empty());
}
