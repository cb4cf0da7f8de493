// The rate, pitch and volume dialogs in the real window: what the user types or slides, and
// what the device receives at the next start.

#include "device_dialog_fixture.h"

#include "platform/framework/dialog_template.h"
#include "res/resource_ids.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <optional>

namespace {

using tarvelo::waveout::Call;

QString errorText(MMRESULT code)
{
    WCHAR text[MAXERRORLENGTH] = {};
    EXPECT_EQ(waveOutGetErrorTextW(code, text, MAXERRORLENGTH), MMSYSERR_NOERROR);
    return QString::fromUtf16(text);
}

template <class Control>
Control* Item(QDialog& dialog, UINT id)
{
    auto* control = qobject_cast<Control*>(findDialogItem(&dialog, id));
    EXPECT_NE(control, nullptr) << "no control " << id;
    return control;
}

// Types over the number's text, as a user who selects it all does.
void Type(QDialog& dialog, const QString& text)
{
    QLineEdit* edit = Item<QLineEdit>(dialog, IDC_VALUE);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

}  // namespace

class SettingsDialogTest : public DeviceDialogTest {
protected:
    void PlayAndStop()
    {
        Frame()->RouteCommand(ID_PLAY_PLAY);
        Frame()->RouteCommand(ID_PLAY_STOP);
    }
};

// Any number is taken, and sent as the nearest 1/65536; the device judges it when the next
// session starts, and a value it refuses is reported there, once, by name and with the range
// it takes, while the file plays on.
TEST_F(SettingsDialogTest, RateAndPitchReachTheDeviceOnlyAtTheNextStart)
{
    const struct {
        UINT command;
        const char* text;
        Call call;
        std::optional<DWORD> sent;  // none: refused by the device
        const char* message;
    } cases[] = {
        {ID_OPTIONS_SETSPEED, "1.5", Call::Rate, 0x18000, nullptr},
        {ID_OPTIONS_SETSPEED, "1.6", Call::Rate, 0x1999A, nullptr},
        {ID_OPTIONS_SETSPEED, "0.75", Call::Rate, 0xC000, nullptr},
        {ID_OPTIONS_SETSPEED, "0.125", Call::Rate, 0x2000, nullptr},
        {ID_OPTIONS_SETPITCH, "1.5", Call::Pitch, 0x18000, nullptr},
        {ID_OPTIONS_SETPITCH, "2x", Call::Pitch, 0x20000, nullptr},
        {ID_OPTIONS_SETSPEED, "0", Call::Rate, std::nullopt,
         "The playback rate 0 cannot be used: rates from 0.125 to 8 can."},
        {ID_OPTIONS_SETSPEED, "8.5", Call::Rate, std::nullopt,
         "The playback rate 8.5 cannot be used: rates from 0.125 to 8 can."},
        {ID_OPTIONS_SETPITCH, "0", Call::Pitch, std::nullopt,
         "The pitch 0 cannot be used: pitches from 0.125 to 8 can."},
        {ID_OPTIONS_SETPITCH, "-0.5", Call::Pitch, std::nullopt,
         "The pitch -0.5 cannot be used: pitches from 0.125 to 8 can."},
    };
    PlayListOfOne();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Doc().m_fRate = Doc().m_fPitch = 1.0f;
        m_device.clearCalls();
        m_messages.clear();

        ASSERT_TRUE(WithDialog(c.command, [&](QDialog& dialog) {
            Type(dialog, QString::fromLatin1(c.text));
            ClickInDialog(dialog, IDC_OK);
        }));
        EXPECT_TRUE(m_device.calls().empty()) << "the dialog itself sends nothing";
        EXPECT_TRUE(m_messages.empty());

        Frame()->RouteCommand(ID_PLAY_PLAY);
        EXPECT_EQ(m_device.count(c.call), 1);
        if (c.sent) {
            EXPECT_EQ(c.call == Call::Rate ? m_device.lastRate() : m_device.lastPitch(), *c.sent);
            EXPECT_TRUE(m_messages.empty());
        } else {
            EXPECT_EQ(m_messages.size(), 1u);
            EXPECT_EQ(m_messages.empty() ? QString() : m_messages[0].text, QString::fromLatin1(c.message));
        }
        EXPECT_EQ(m_device.count(Call::Write), 1) << "the file plays all the same";
        Frame()->RouteCommand(ID_PLAY_STOP);
    }
}

// Only a value out of the device's range is named so: any other failure keeps the device's text.
TEST_F(SettingsDialogTest, AnotherFailureOfTheRateKeepsTheDevicesText)
{
    PlayListOfOne();
    Doc().m_fRate = 1.5f;
    m_device.failNext(Call::Rate, MMSYSERR_NOMEM);
    Frame()->RouteCommand(ID_PLAY_PLAY);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, errorText(MMSYSERR_NOMEM));
    Frame()->RouteCommand(ID_PLAY_STOP);
}

TEST_F(SettingsDialogTest, TextThatDoesNotBeginWithANumberKeepsTheDialogOpen)
{
    for (UINT command : {ID_OPTIONS_SETSPEED, ID_OPTIONS_SETPITCH}) {
        SCOPED_TRACE(command);
        Doc().m_fRate = Doc().m_fPitch = 1.25f;
        m_messages.clear();
        ASSERT_TRUE(WithDialog(command, [&](QDialog& dialog) {
            Type(dialog, QStringLiteral("x2"));
            QTest::keyClick(Item<QLineEdit>(dialog, IDC_VALUE), Qt::Key_Return);
            EXPECT_TRUE(dialog.isVisible());
            ASSERT_EQ(m_messages.size(), 1u);
            EXPECT_EQ(m_messages[0].text, QStringLiteral("Please enter a number."));
            // The user can mend it at once: the text is there, selected, with the focus.
            QLineEdit* edit = Item<QLineEdit>(dialog, IDC_VALUE);
            EXPECT_EQ(edit->text(), QStringLiteral("x2"));
            EXPECT_EQ(edit->selectedText(), QStringLiteral("x2"));
            EXPECT_TRUE(edit->hasFocus());
            QTest::keyClick(edit, Qt::Key_Escape);
            EXPECT_FALSE(dialog.isVisible());
        }));
        EXPECT_EQ(Doc().m_fRate, 1.25f);
        EXPECT_EQ(Doc().m_fPitch, 1.25f);
    }
}

// Cancel clicked, Escape, or Enter while Cancel has the focus: the dialog ends and nothing is kept.
TEST_F(SettingsDialogTest, CancelAndEscapeKeepTheSettings)
{
    enum class Way { CancelClicked, Escape, EnterOnCancel };
    const struct {
        UINT command;
        Way way;
    } cases[] = {
        {ID_OPTIONS_SETSPEED, Way::CancelClicked}, {ID_OPTIONS_SETPITCH, Way::Escape},
        {ID_OPTIONS_SETPITCH, Way::EnterOnCancel}, {ID_OPTIONS_SETVOLUME, Way::CancelClicked},
        {ID_OPTIONS_SETVOLUME, Way::Escape},       {ID_OPTIONS_SETVOLUME, Way::EnterOnCancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " way " << int(c.way));
        Doc().m_fRate = Doc().m_fPitch = 3.0f;
        Doc().m_wVolumeLeft = Doc().m_wVolumeRight = 7;
        ASSERT_TRUE(WithDialog(c.command, [&](QDialog& dialog) {
            if (c.command == ID_OPTIONS_SETVOLUME)
                Item<QSlider>(dialog, IDC_VOLUME)->setValue(100);
            else
                Type(dialog, QStringLiteral("2"));
            QPushButton* cancel = Item<QPushButton>(dialog, IDC_CANCEL);
            switch (c.way) {
            case Way::CancelClicked:
                ClickInDialog(dialog, IDC_CANCEL);
                break;
            case Way::Escape:
                QTest::keyClick(&dialog, Qt::Key_Escape);
                break;
            case Way::EnterOnCancel:
                cancel->setFocus(Qt::TabFocusReason);
                QTest::keyClick(cancel, Qt::Key_Return);
                break;
            }
        }));
        EXPECT_EQ(Doc().m_fRate, 3.0f);
        EXPECT_EQ(Doc().m_fPitch, 3.0f);
        EXPECT_EQ(Doc().m_wVolumeLeft, 7u);
        EXPECT_EQ(Doc().m_wVolumeRight, 7u);
    }
}

// None of the dialogs shows the current setting: each opens at the default with the focus on
// OK, and Enter there sets the default again.
TEST_F(SettingsDialogTest, EachDialogOpensAtItsDefaultAndOkWithoutAChangeRestoresIt)
{
    PlayListOfOne();
    Doc().m_fRate = 2.0f;
    Doc().m_fPitch = 0.5f;
    Doc().m_wVolumeLeft = Doc().m_wVolumeRight = 0;
    for (UINT command : {ID_OPTIONS_SETSPEED, ID_OPTIONS_SETPITCH, ID_OPTIONS_SETVOLUME}) {
        SCOPED_TRACE(command);
        ASSERT_TRUE(WithDialog(command, [&](QDialog& dialog) {
            if (command == ID_OPTIONS_SETVOLUME) {
                QSlider* slider = Item<QSlider>(dialog, IDC_VOLUME);
                EXPECT_EQ(slider->value(), 34952);
                EXPECT_EQ(slider->minimum(), 0);
                EXPECT_EQ(slider->maximum(), 65535);
            } else {
                EXPECT_EQ(Item<QLineEdit>(dialog, IDC_VALUE)->text(), QStringLiteral("1"));
            }
            QWidget* ok = Item<QPushButton>(dialog, IDC_OK);
            EXPECT_EQ(QApplication::focusWidget(), ok);
            QTest::keyClick(ok, Qt::Key_Return);
        }));
    }
    EXPECT_EQ(Doc().m_fRate, 1.0f);
    EXPECT_EQ(Doc().m_fPitch, 1.0f);
    PlayAndStop();
    EXPECT_EQ(m_device.lastRate(), 0x10000u);
    EXPECT_EQ(m_device.lastPitch(), 0x10000u);
    EXPECT_EQ(m_device.lastVolume(), 0x88888888u);
}

// One slider for both channels; its ends, reached with the keyboard, are silence and full level.
TEST_F(SettingsDialogTest, TheVolumeSlidersEndsGiveSilenceAndFullLevelOnBothChannels)
{
    const struct {
        Qt::Key key;
        DWORD sent;
    } cases[] = {{Qt::Key_Home, 0x00000000}, {Qt::Key_End, 0xFFFFFFFF}};
    PlayListOfOne();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent);
        ASSERT_TRUE(WithDialog(ID_OPTIONS_SETVOLUME, [&](QDialog& dialog) {
            // From OK past Cancel to the slider, as the tab order goes.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), Item<QSlider>(dialog, IDC_VOLUME));
            QTest::keyClick(QApplication::focusWidget(), c.key);
            ClickInDialog(dialog, IDC_OK);
        }));
        EXPECT_EQ(Doc().m_wVolumeLeft, c.sent & 0xFFFF);
        EXPECT_EQ(Doc().m_wVolumeRight, c.sent >> 16);
        PlayAndStop();
        EXPECT_EQ(m_device.lastVolume(), c.sent);
    }
}

TEST_F(SettingsDialogTest, ADeviceWithVolumeOnlyNeverReceivesRateOrPitch)
{
    PlayListOfOne();
    for (UINT command : {ID_OPTIONS_SETSPEED, ID_OPTIONS_SETPITCH})
        ASSERT_TRUE(WithDialog(command, [&](QDialog& dialog) {
            Type(dialog, QStringLiteral("2"));
            ClickInDialog(dialog, IDC_OK);
        }));
    ASSERT_EQ(Doc().m_fRate, 2.0f);
    ASSERT_EQ(Doc().m_fPitch, 2.0f);
    m_device.setSupport(WAVECAPS_VOLUME);
    m_device.clearCalls();

    PlayAndStop();

    EXPECT_EQ(m_device.count(Call::Rate), 0);
    EXPECT_EQ(m_device.count(Call::Pitch), 0);
    EXPECT_EQ(m_device.count(Call::Volume), 1);
    EXPECT_TRUE(m_messages.empty());
}
