// The menu items that follow the output device and the current file, read on the real menu
// bar as a user sees them, with the test device presenting each set of capabilities.

#include "tests/support/started_player.h"

#include "tests/support/player_fixture.h"

#include "platform/framework/menu.h"
#include "res/resource_ids.h"

#include <QAction>
#include <QDir>

#include <chrono>
#include <functional>
#include <map>
#include <utility>

namespace {

using tarvelo::waveout::Call;
using namespace std::chrono_literals;

const QString kOptions = QStringLiteral("&Options");
const QString kHelp = QStringLiteral("&Help");
const QString kSpeed = QStringLiteral("Set Spee&d");
const QString kVolume = QStringLiteral("Set &Volume");
const QString kPitch = QStringLiteral("Set &Pitch");
const QString kDriverInformation = QStringLiteral("&Driver Information");

constexpr DWORD kAllThree = WAVECAPS_PITCH | WAVECAPS_PLAYBACKRATE | WAVECAPS_VOLUME;

// Whether each item of the menu bar is grayed, by popup caption and item caption.
using MenuStates = std::map<std::pair<QString, QString>, bool>;

std::string describe(const MenuStates& states)
{
    std::string text;
    for (const auto& [key, grayed] : states)
        text += key.first.toStdString() + " > " + key.second.toStdString() + (grayed ? ": grayed\n" : ": enabled\n");
    return text;
}

}  // namespace

// The started player; its files are 44.1 kHz 16-bit stereo, 100 ms unless a test says otherwise.
class DeviceMenusTest : public StartedPlayer {
protected:
    QString MakeWav(const QString& name, int milliseconds = 100) { return StartedPlayer::MakeWav(name, milliseconds); }

    CMenu* Popup(const QString& caption) const
    {
        CMenu* bar = Frame()->GetMenu();
        const int position = CTarveloDoc::FindMenuPosition(bar, caption);
        return position < 0 ? nullptr : bar->GetSubMenu(position);
    }

    int Position(const QString& popup, const QString& item) const
    {
        return CTarveloDoc::FindMenuPosition(Popup(popup), item);
    }

    bool Grayed(const QString& popup, const QString& item) const
    {
        const int position = Position(popup, item);
        EXPECT_GE(position, 0) << "no item " << item.toStdString() << " under " << popup.toStdString();
        return position >= 0 && (Popup(popup)->GetMenuState(UINT(position), MF_BYPOSITION) & MF_GRAYED);
    }

    // Sets an item's state by hand, so that an update has something to change.
    void SetGrayed(const QString& popup, const QString& item, bool grayed)
    {
        const int position = Position(popup, item);
        ASSERT_GE(position, 0) << "no item " << item.toStdString();
        Popup(popup)->EnableMenuItem(UINT(position), MF_BYPOSITION | (grayed ? MF_GRAYED : MF_ENABLED));
    }

    MenuStates States() const
    {
        MenuStates states;
        CMenu* bar = Frame()->GetMenu();
        for (int p = 0; p < bar->GetMenuItemCount(); ++p) {
            CMenu* popup = bar->GetSubMenu(p);
            if (!popup)
                continue;
            const QString title = bar->GetMenuString(UINT(p), MF_BYPOSITION);
            for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
                const QString caption = popup->GetMenuString(UINT(i), MF_BYPOSITION);
                if (!caption.isEmpty())
                    states[{title, caption}] = popup->GetMenuState(UINT(i), MF_BYPOSITION) & MF_GRAYED;
            }
        }
        return states;
    }

    void ExpectStates(const MenuStates& expected) const
    {
        const MenuStates actual = States();
        EXPECT_EQ(actual, expected) << "actual:\n" << describe(actual) << "expected:\n" << describe(expected);
    }

    // What the document holds only for the length of an operation is gone afterwards.
    void ExpectNothingHeld() const
    {
        EXPECT_EQ(Doc().m_pCaps, nullptr);
        EXPECT_EQ(Doc().m_waveHeader.lpData, nullptr);
    }

    std::vector<QString> MessageTexts() const
    {
        std::vector<QString> texts;
        for (const MessageBoxRequest& box : m_messages)
            texts.push_back(box.text);
        return texts;
    }
};

TEST_F(DeviceMenusTest, ALoadableFileGraysExactlyTheSettingsTheDeviceLacks)
{
    struct Case {
        const char* name;
        DWORD support;
        bool speedGrayed;
        bool volumeGrayed;
        bool pitchGrayed;
    };
    const Case cases[] = {
        {"none", 0, true, true, true},
        {"volume only", WAVECAPS_VOLUME, true, false, true},
        {"all three", kAllThree, false, false, false},
    };
    SetPlayList({MakeWav("a.wav")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each of the four starts in the opposite of the state the update must leave.
        SetGrayed(kOptions, kSpeed, !c.speedGrayed);
        SetGrayed(kOptions, kVolume, !c.volumeGrayed);
        SetGrayed(kOptions, kPitch, !c.pitchGrayed);
        SetGrayed(kHelp, kDriverInformation, true);
        MenuStates expected = States();
        expected[{kOptions, kSpeed}] = c.speedGrayed;
        expected[{kOptions, kVolume}] = c.volumeGrayed;
        expected[{kOptions, kPitch}] = c.pitchGrayed;
        expected[{kHelp, kDriverInformation}] = false;
        m_device.setSupport(c.support);
        m_device.clearCalls();

        Doc().UpdateDeviceMenus();

        ExpectStates(expected);
        // The device is asked, never opened; the test load keeps no data.
        EXPECT_EQ(m_device.calls(), std::vector<Call>{Call::Caps});
        ExpectNothingHeld();
        EXPECT_TRUE(m_messages.empty());
    }
}

TEST_F(DeviceMenusTest, NoCurrentFileThatLoadsGraysDriverInformationAndKeepsTheSettings)
{
    struct Case {
        const char* name;
        QStringList playList;
        QString message;  // empty: none
    };
    const QString good = MakeWav("good.wav");
    const QString text = SystemPathOf(MakeFile("notes.wav", "plain text, not a RIFF file at all"));
    const QString missing = SystemPathOf(QDir(m_drive.path()).filePath("gone.wav"));
    const Case cases[] = {
        {"empty play list", {}, QString()},
        {"not a WAV file", {text, good}, QStringLiteral("The file specified is not a wav format file")},
        {"a file that is not there", {missing}, QStringLiteral("File not found")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The update before: a device with volume only.
        SetPlayList({good});
        m_device.setSupport(WAVECAPS_VOLUME);
        Doc().UpdateDeviceMenus();
        ASSERT_FALSE(Grayed(kHelp, kDriverInformation));
        ASSERT_TRUE(Grayed(kOptions, kSpeed));
        // A device that would now enable all three, were it asked.
        m_device.setSupport(kAllThree);
        SetPlayList(c.playList);
        MenuStates expected = States();
        expected[{kHelp, kDriverInformation}] = true;
        m_messages.clear();
        m_device.clearCalls();

        Doc().UpdateDeviceMenus();

        ExpectStates(expected);
        EXPECT_TRUE(m_device.calls().empty());
        ExpectNothingHeld();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(m_messages.empty());
        } else {
            ASSERT_EQ(m_messages.size(), 1u);
            EXPECT_EQ(m_messages[0].text, c.message);
            EXPECT_EQ(m_messages[0].caption, Doc().m_fileList.at(0));
        }
    }
}

TEST_F(DeviceMenusTest, AnUpdateWhileAFilePlaysStopsItAsStopDoes)
{
    struct Way {
        const char* name;
        std::function<void()> leave;
        std::vector<Call> callsAfterClose;
    };
    const Way ways[] = {
        {"Stop", [&] { Frame()->RouteCommand(ID_PLAY_STOP); }, {}},
        {"an update", [&] { Doc().UpdateDeviceMenus(); }, {Call::Caps}},
    };
    SetPlayList({MakeWav("long.wav", 2000)});

    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        Frame()->RouteCommand(ID_PLAY_PLAY);
        Hear(300ms);
        ASSERT_EQ(m_device.openSessions(), 1);
        ASSERT_GT(Slider()->value(), 0);
        ASSERT_EQ(ButtonCaption(), QStringLiteral("Pause"));
        Focus(Slider());
        m_device.clearCalls();

        way.leave();

        CMenu* play = Popup(QStringLiteral("&Play"));
        QAction* transportItem = play ? play->ActionOf(ID_PLAY_PLAY, MF_BYCOMMAND) : nullptr;
        EXPECT_EQ(m_device.openSessions(), 0);
        EXPECT_EQ(Doc().m_hWaveOut, nullptr);
        EXPECT_EQ(ButtonCaption(), QStringLiteral("Play"));
        EXPECT_EQ(transportItem ? transportItem->text() : QString(), QStringLiteral("&Play"));
        EXPECT_EQ(Slider()->value(), 0);
        EXPECT_EQ(Doc().m_bPaused, TRUE);
        EXPECT_EQ(Doc().m_dwPausePosition, 0u);
        // The entry stays the loaded one, so the next Play starts it again from 0.
        EXPECT_EQ(Doc().m_nLoaded, 0);
        EXPECT_TRUE(Doc().FindFileListView()->hasFocus());
        std::vector<Call> expectedCalls{Call::Reset, Call::Unprepare, Call::Close};
        expectedCalls.insert(expectedCalls.end(), way.callsAfterClose.begin(), way.callsAfterClose.end());
        EXPECT_EQ(playertest::deviceCalls(m_device), expectedCalls);
        EXPECT_EQ(Doc().m_waveHeader.lpData, nullptr);
        // The position timer is off: its ticks would read the position of no session.
        LetTicksPass();
        EXPECT_EQ(Slider()->value(), 0);
        EXPECT_TRUE(m_messages.empty());
    }
}

class MissingCaptionTest : public DeviceMenusTest, public testing::WithParamInterface<QString> {};

TEST_P(MissingCaptionTest, TheOtherTwoSettingsAreStillSet)
{
    const QString removed = GetParam();
    SetPlayList({MakeWav("a.wav")});
    CMenu* options = Popup(kOptions);
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(options->RemoveMenu(UINT(Position(kOptions, removed)), MF_BYPOSITION));
    MenuStates expected = States();
    for (const QString& caption : {kSpeed, kVolume, kPitch})
        if (caption != removed)
            expected[{kOptions, caption}] = true;
    expected[{kHelp, kDriverInformation}] = false;
    m_device.setSupport(0);

    Doc().UpdateDeviceMenus();

    ExpectStates(expected);
    ExpectNothingHeld();
    EXPECT_TRUE(m_messages.empty());
}

INSTANTIATE_TEST_SUITE_P(EachSetting, MissingCaptionTest, testing::Values(kSpeed, kVolume, kPitch),
                         [](const testing::TestParamInfo<QString>& info) {
                             return QString(info.param).remove('&').remove(' ').toStdString();
                         });

TEST_F(DeviceMenusTest, WithoutAMainWindowNothingChangesAndNothingIsShown)
{
    SetPlayList({MakeWav("a.wav")});
    m_device.setSupport(0);
    SetGrayed(kHelp, kDriverInformation, true);
    const MenuStates before = States();
    CTarveloDoc& document = Doc();
    CFrameWnd* mainWindow = m_app->m_pMainWnd;
    m_app->m_pMainWnd = nullptr;

    const int result = document.SetMenuItemGrayed(TRUE, kOptions, kSpeed);
    document.UpdateDeviceMenus();

    m_app->m_pMainWnd = mainWindow;
    EXPECT_EQ(result, -1);
    ExpectStates(before);
    ExpectNothingHeld();
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(DeviceMenusTest, SetMenuItemGrayedFindsThePopupAndTheItemByTheirExactCaptions)
{
    struct Case {
        QString popup;
        QString item;
        BOOL gray;
        int result;
        bool changesSpeed;  // the one item that the exact captions name
    };
    const Case cases[] = {
        {kOptions, kSpeed, TRUE, 0, true},
        {kOptions, kSpeed, FALSE, 0, true},
        {QStringLiteral("&options"), kSpeed, TRUE, -1, false},
        {QStringLiteral("Options"), kSpeed, TRUE, -1, false},
        {QStringLiteral("&Nothing"), kSpeed, TRUE, -1, false},
        {kOptions, QStringLiteral("Set Speed"), TRUE, 0, false},
        {kOptions, QStringLiteral("set spee&d"), TRUE, 0, false},
        {kOptions, QString(), TRUE, 0, false},  // separators have no caption and never match
        {kHelp, kSpeed, TRUE, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.popup + " > " + c.item).toStdString());
        MenuStates expected = States();
        if (c.changesSpeed)
            expected[{kOptions, kSpeed}] = c.gray != FALSE;

        EXPECT_EQ(Doc().SetMenuItemGrayed(c.gray, c.popup, c.item), c.result);

        ExpectStates(expected);
    }
}

TEST_F(DeviceMenusTest, AFailingCapabilityQueryIsReportedAndLeavesTheSettings)
{
    SetPlayList({MakeWav("a.wav")});
    m_device.setSupport(WAVECAPS_VOLUME);
    Doc().UpdateDeviceMenus();
    SetGrayed(kHelp, kDriverInformation, true);
    m_device.setSupport(0);
    MenuStates expected = States();
    expected[{kHelp, kDriverInformation}] = false;
    WCHAR text[MAXERRORLENGTH] = {};
    ASSERT_EQ(waveOutGetErrorTextW(MMSYSERR_NODRIVER, text, MAXERRORLENGTH), MMSYSERR_NOERROR);
    m_messages.clear();
    m_device.failNext(Call::Caps, MMSYSERR_NODRIVER);

    Doc().UpdateDeviceMenus();

    ExpectStates(expected);
    EXPECT_EQ(MessageTexts(), std::vector<QString>{QString::fromUtf16(text)});
    ExpectNothingHeld();
}
