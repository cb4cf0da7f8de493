// The play list on the real window: a directory's scan, Select Files, Forward and Backward
// with their wrap-around, and the random pick.

#include "tests/support/started_player.h"

#include "panes/audio_controls.h"
#include "panes/tarvelo_view.h"
#include "player/random_source.h"
#include "player/tarvelo_doc.h"
#include "res/resource_ids.h"
#include "tests/support/pinned_seconds.h"

#include <QApplication>
#include <QDir>
#include <QSlider>

using namespace std::chrono_literals;
using tarvelo::waveout::Call;

class PlayListTest : public StartedPlayer {
protected:
    QStringList MakeWavs(int count)
    {
        QStringList paths;
        for (int i = 0; i < count; ++i)
            paths.append(MakeWav(QStringLiteral("%1.wav").arg(i), 2000));
        return paths;
    }
    // Stopped: no session, the captions at Play, m_bPaused set.
    void ExpectStopped()
    {
        EXPECT_EQ(m_device.openSessions(), 0);
        EXPECT_TRUE(Doc().m_bPaused);
        EXPECT_EQ(ButtonCaption(), QStringLiteral("Play"));
        EXPECT_EQ(MenuCaption(), QStringLiteral("&Play"));
    }
};

TEST_F(PlayListTest, ForwardAndBackwardWrapAroundAndStop)
{
    SelectFiles(MakeWavs(3));
    const struct {
        LONG from;
        bool button;  // the panel's button, else the menu item
        UINT command;
        LONG to;
    } cases[] = {
        {2, true, IDC_FORWARD, 0},
        {0, true, IDC_BACKWARD, 2},
        {1, false, ID_PLAY_FORWARD, 2},
        {1, false, ID_PLAY_BACKWARD, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " by " << c.command);
        Doc().SetCurrent(c.from);
        Click(IDC_PLAY);
        ASSERT_EQ(m_device.openSessions(), 1);
        if (c.button)
            Click(c.command);
        else
            Menu(c.command);
        EXPECT_EQ(Doc().m_nCurrent, c.to);
        ExpectStopped();
    }
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(PlayListTest, ForwardAndBackwardOnAnEmptyListKeepTheIndexAndStillStop)
{
    ASSERT_TRUE(Doc().m_fileList.isEmpty());
    for (const UINT command : {IDC_FORWARD, IDC_BACKWARD}) {
        Click(IDC_PLAY);
        ASSERT_EQ(ButtonCaption(), QStringLiteral("Pause"));
        Click(command);
        EXPECT_EQ(Doc().m_nCurrent, 0) << command;
        ExpectStopped();
    }
}

TEST_F(PlayListTest, TheRandomPickPlaysTheDrawnEntryAndLeavesTheTransportFields)
{
    SelectFiles(MakeWavs(5));
    constexpr std::int64_t kSecond = 1700000000;  // its first draw, 28462, picks entry 2 of 5
    const PinnedSeconds pinned(kSecond);

    Focus(Panel());
    Click(IDC_RANDOMPICK);
    EXPECT_EQ(Doc().m_nCurrent, 2);
    EXPECT_EQ(QApplication::focusWidget(), List()) << "the list takes the keyboard after a pick";
    EXPECT_EQ(m_device.openSessions(), 1);
    EXPECT_FALSE(m_device.paused());
    Hear(500ms);
    EXPECT_EQ(Slider()->value(), 500) << "the timer runs";
    EXPECT_EQ(Slider()->maximum(), 2000);
    // Captions, m_bPaused and m_nLoaded are those from before the pick (stopped since the
    // start-up's scan of the tree's directory).
    EXPECT_EQ(ButtonCaption(), QStringLiteral("Play"));
    EXPECT_EQ(MenuCaption(), QStringLiteral("&Play"));
    EXPECT_TRUE(Doc().m_bPaused);
    EXPECT_EQ(Doc().m_nLoaded, -1);

    // Within the same second the reseeded generator draws the same entry again.
    Menu(ID_PLAY_SHUFFLE);
    EXPECT_EQ(Doc().m_nCurrent, 2);
    EXPECT_EQ(m_device.openSessions(), 1) << "the previous session was closed first";
    EXPECT_EQ(m_device.count(Call::Open), 2);
    EXPECT_EQ(Doc().m_dwPausePosition, 0u);

    // Play after a pick takes the start branch: the pick moved m_nCurrent away from m_nLoaded.
    Click(IDC_PLAY);
    EXPECT_EQ(ButtonCaption(), QStringLiteral("Pause"));
    EXPECT_EQ(Doc().m_nLoaded, 2);
    EXPECT_EQ(m_device.openSessions(), 1);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(PlayListTest, TheRandomPickOnAnEmptyListOrABadFileStartsNothing)
{
    Click(IDC_RANDOMPICK);
    EXPECT_EQ(m_device.count(Call::Open), 0);
    EXPECT_EQ(Doc().m_nCurrent, 0);
    EXPECT_TRUE(m_messages.empty());

    SelectFiles({SystemPathOf(MakeFile(QStringLiteral("bad.wav"), "not a wave file"))});
    Click(IDC_RANDOMPICK);
    EXPECT_EQ(m_device.count(Call::Open), 0);
    EXPECT_EQ(m_messages.size(), 1u) << "the loader's message";
    EXPECT_EQ(Slider()->value(), 0);
    EXPECT_EQ(Doc().m_dwPausePosition, 0u);
    EXPECT_EQ(ButtonCaption(), QStringLiteral("Play"));
    EXPECT_EQ(Doc().m_nLoaded, -1);
}

TEST_F(PlayListTest, ScanningADriveRootListsItsWavEntriesWithFullPathsAndStops)
{
    MakeWav(QStringLiteral("b.wav"), 1000);
    MakeWav(QStringLiteral("A.WAV"), 1000);
    MakeFile(QStringLiteral("notes.txt"), "text");
    ASSERT_TRUE(QDir(m_drive.path()).mkdir(QStringLiteral("c.wav")));
    SelectFiles({MakeWav(QStringLiteral("sub/deeper.wav"), 1000)});
    Click(IDC_PLAY);
    ASSERT_EQ(m_device.openSessions(), 1);
    List()->m_strRenamePath = QStringLiteral("c:\\b.wav");

    Doc().m_strDirectory = QStringLiteral("c:");
    Doc().ScanDirectory();
    // A directory whose name matches is listed as well; the search's order, never sorted here.
    EXPECT_EQ(Doc().m_fileList,
              (QStringList{QStringLiteral("c:\\A.WAV"), QStringLiteral("c:\\b.wav"), QStringLiteral("c:\\c.wav")}));
    EXPECT_EQ(Doc().m_nCurrent, 0);
    ExpectStopped();
    EXPECT_TRUE(List()->m_strRenamePath.isEmpty()) << "a rename in progress is cancelled";

    Doc().m_strDirectory = QStringLiteral("c:\\missing");
    Doc().ScanDirectory();
    EXPECT_TRUE(Doc().m_fileList.isEmpty());
    EXPECT_EQ(Doc().m_nCurrent, 0);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(PlayListTest, SelectFilesWhilePlayingReplacesTheListAndTheSoundGoesOn)
{
    const QStringList first = {MakeWav(QStringLiteral("a.wav"), 3000)};
    SelectFiles(first);
    Click(IDC_PLAY);
    Hear(500ms);

    std::vector<FileDialogRequest> asked;
    // Far more names than a 2048-character buffer would hold: the selection is taken whole.
    QStringList native;
    QStringList chosen;
    for (int i = 0; i < 120; ++i) {
        native.append(MakeFile(QStringLiteral("a folder with a long name/track number %1 of the long list.wav")
                                   .arg(i, 3, 10, QLatin1Char('0'))));
        chosen.append(SystemPathOf(native.last()));
    }
    ASSERT_GT(chosen.join(QLatin1Char(' ')).size(), 3 * 2048);
    setMultiFileDialogHook([&](const FileDialogRequest& request) -> std::optional<QStringList> {
        asked.push_back(request);
        if (asked.size() == 1)
            return std::nullopt;  // Cancel
        return native;
    });

    Menu(ID_DATA_SELECTFILES);
    EXPECT_EQ(Doc().m_fileList, first) << "Cancel changes nothing";
    Menu(ID_DATA_SELECTFILES);
    setMultiFileDialogHook({});

    ASSERT_EQ(asked.size(), 2u);
    EXPECT_TRUE(asked[1].open);
    EXPECT_TRUE(asked[1].multiSelect);
    EXPECT_EQ(asked[1].initialSystemPath, first[0]) << "the dialog starts on the current file";
    EXPECT_EQ(asked[1].filterName, QStringLiteral("WAVE files"));
    EXPECT_EQ(asked[1].filterPattern, QStringLiteral("*.wav"));

    EXPECT_EQ(Doc().m_fileList, chosen);
    EXPECT_EQ(Doc().m_nCurrent, 0);
    EXPECT_EQ(Doc().m_nLoaded, 0);
    EXPECT_EQ(ButtonCaption(), QStringLiteral("Pause"));
    EXPECT_EQ(m_device.openSessions(), 1);
    EXPECT_FALSE(m_device.paused());
    Hear(500ms);
    EXPECT_EQ(Slider()->value(), 1000) << "the sound and the timer go on";
    EXPECT_TRUE(m_messages.empty());
}
