// The file list in the real main window, driven by real key and mouse events: its key and
// character tables, the paging keys at both ends, clicks and double-clicks on and off the
// rows, and the popup menu with its Play item following the play state.

#include "tests/support/started_player.h"

#include "panes/dir_tree.h"
#include "platform/framework/menu.h"
#include "player/random_source.h"
#include "res/resource_ids.h"
#include "tests/support/pinned_seconds.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <functional>
#include <utility>
#include <vector>

namespace {

using tarvelo::waveout::Call;

struct PopupItem {
    UINT command;
    QString caption;
    bool operator==(const PopupItem&) const = default;
};

std::ostream& operator<<(std::ostream& os, const PopupItem& item)
{
    return os << item.command << " " << item.caption.toStdString();
}

class FileListInputTest : public StartedPlayer {
protected:
    // The player with count files in its list, entry `current` current, the list focused.
    void Begin(int count, LONG current = 0)
    {
        ListFiles(count, 1000);
        Doc().SetCurrent(current);
        Focus(List());
        ASSERT_GT(List()->m_nRowHeight, 0) << "the list has been painted";
    }

    bool Playing() const { return m_device.openSessions() == 1 && !m_device.paused(); }

    // A point in the middle of row i, in the viewport.
    QPoint RowPoint(int i) const
    {
        const int y =
            List()->m_nTopMargin + i * List()->m_nRowHeight + List()->m_nRowHeight / 2 - List()->GetScrollPosition().y;
        return QPoint(List()->width() / 2, y);
    }

    void Click(QPoint at) { QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, at); }
    void DoubleClick(QPoint at)
    {
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, at);
    }

    // Right-clicks the list and answers the popup while it is open: its items, and the one
    // chosen by caption (none: the popup is dismissed).
    std::vector<PopupItem> Popup(const QString& choose = {})
    {
        std::vector<PopupItem> items;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                if (action->isSeparator())
                    continue;
                items.push_back(PopupItem{commandOf(action), action->text()});
                if (action->text() == choose)
                    chosen = action;
            }
            if (chosen) {
                menu->setActiveAction(chosen);
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                menu->close();
            }
        });
        QTest::mouseClick(List()->viewport(), Qt::RightButton, {}, RowPoint(0));
        return items;
    }
};

TEST_F(FileListInputTest, KeysAndCharactersDriveThePlayer)
{
    Begin(3, 1);
    // A key, or a character typed as it is (the letters' keys type their characters).
    struct Case {
        Qt::Key key;
        char character;
        bool playingBefore;
        LONG current;
        bool playingAfter;
    };
    const Case cases[] = {
        {Qt::Key_Return, 0, false, 1, true},
        {Qt::Key_Right, 0, false, 1, true},
        {Qt::Key_Up, 0, true, 0, false},
        {Qt::Key_Down, 0, true, 2, false},
        {Qt::Key_Home, 0, true, 0, false},
        {Qt::Key_End, 0, true, 2, false},
        {Qt::Key_F5, 0, true, 0, false},     // the directory read again: entry 0 current
        {Qt::Key_Escape, 0, true, 1, true},  // no rename open: nothing
        {Qt::Key_unknown, 'b', true, 0, false},
        {Qt::Key_unknown, 'p', true, 0, false},
        {Qt::Key_unknown, 'f', true, 2, false},
        {Qt::Key_unknown, 'n', true, 2, false},
        {Qt::Key_unknown, 'r', true, 1, false},
        {Qt::Key_unknown, 'B', true, 1, true},  // the characters are case-sensitive
        {Qt::Key_unknown, 'F', true, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.character ? std::string(1, c.character) : QKeySequence(c.key).toString().toStdString());
        Doc().SetCurrent(1);
        if (c.playingBefore)
            Doc().OnPlay();
        ASSERT_EQ(Playing(), c.playingBefore);
        Focus(List());
        if (c.character)
            QTest::keyClick(List(), c.character);
        else
            QTest::keyClick(List(), c.key);
        EXPECT_EQ(Doc().m_nCurrent, c.current);
        EXPECT_EQ(Playing(), c.playingAfter);
        EXPECT_EQ(ButtonCaption(), c.playingAfter ? QStringLiteral("Pause") : QStringLiteral("Play"));
        Doc().OnStop();
    }
    EXPECT_TRUE(m_messages.empty());

    // Left gives the keyboard to the directory tree.
    QTest::keyClick(List(), Qt::Key_Left);
    EXPECT_NE(dynamic_cast<CDirTree*>(QApplication::focusWidget()), nullptr);
}

TEST_F(FileListInputTest, SpacePlaysAndThenPicksAtRandom)
{
    Begin(3, 1);
    const PinnedSeconds pinned(0);
    const LONG pick = LONG(tarvelo::RandomSource(0).next() % 3);
    ASSERT_NE(pick, 1) << "the pick must differ from the entry Play started";

    QTest::keyClick(List(), Qt::Key_Space);
    // Play first (it starts entry 1 and takes its captions), then the pick plays its entry.
    EXPECT_EQ(Doc().m_nLoaded, 1);
    EXPECT_EQ(Doc().m_nCurrent, pick);
    EXPECT_EQ(m_device.count(Call::Open), 2);
    EXPECT_TRUE(Playing());
    EXPECT_EQ(ButtonCaption(), QStringLiteral("Pause"));
}

TEST_F(FileListInputTest, PagingStopsAtTheEndsAndOnAnEmptyListLeavesEntryZero)
{
    Begin(100);
    const int count = 100;
    const int k = List()->GetRowsPerPage();
    ASSERT_GT(k, 1);
    ASSERT_LT(k, count - 2);
    struct Case {
        Qt::Key key;
        LONG from;
        LONG to;
    };
    const Case cases[] = {
        {Qt::Key_PageDown, 0, k},
        {Qt::Key_PageDown, count - 2, count - 1},
        {Qt::Key_PageUp, count - 1, count - 1 - k},
        {Qt::Key_PageUp, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString() + " from " + std::to_string(c.from));
        Doc().SetCurrent(c.from);
        Doc().OnPlay();
        QTest::keyClick(List(), c.key);
        EXPECT_EQ(Doc().m_nCurrent, c.to);
        EXPECT_FALSE(Playing());
        // The new entry is in view.
        const int top = List()->m_nTopMargin + int(c.to) * List()->m_nRowHeight - List()->GetScrollPosition().y;
        EXPECT_GE(top, 0);
        EXPECT_LE(top + List()->m_nRowHeight, List()->height());
    }

    // An empty list: Play switches the captions to Pause with nothing to play. Home and End
    // do nothing at all; the paging keys stop, which puts the captions back.
    Doc().m_strDirectory = QStringLiteral("c:\\empty");
    Doc().ScanDirectory();
    ASSERT_TRUE(Doc().m_fileList.isEmpty());
    for (const Qt::Key key : {Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        Doc().OnPlay();
        ASSERT_EQ(ButtonCaption(), QStringLiteral("Pause"));
        Focus(List());
        QTest::keyClick(List(), key);
        const bool pages = key == Qt::Key_PageUp || key == Qt::Key_PageDown;
        EXPECT_EQ(ButtonCaption(), pages ? QStringLiteral("Play") : QStringLiteral("Pause"));
        EXPECT_EQ(Doc().m_nCurrent, 0);
        Doc().OnStop();
    }
}

TEST_F(FileListInputTest, ClicksChooseOnlyTheRowsThatNameEntries)
{
    Begin(3, 1);
    const int top = List()->m_nTopMargin;
    ASSERT_GT(top, 1);
    struct Case {
        const char* name;
        QPoint at;
        bool doubleClick;
        LONG current;
        bool playing;  // from a playing entry 1 for a click, a stopped one for a double-click
    };
    const Case cases[] = {
        {"row 0", RowPoint(0), false, 0, false},
        {"row 2", RowPoint(2), false, 2, false},
        {"just above the first row", QPoint(40, top - 1), false, 1, true},
        {"below the last row", RowPoint(3), false, 1, true},
        {"double row 2", RowPoint(2), true, 2, true},
        {"double above the first row", QPoint(40, top - 1), true, 1, false},
        {"double below the last row", RowPoint(4), true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Doc().SetCurrent(1);
        if (!c.doubleClick)
            Doc().OnPlay();
        Focus(Panel());
        if (c.doubleClick)
            DoubleClick(c.at);
        else
            Click(c.at);
        EXPECT_EQ(Doc().m_nCurrent, c.current);
        EXPECT_EQ(Playing(), c.playing);
        if (c.doubleClick && c.playing) {
            EXPECT_EQ(Doc().m_nLoaded, c.current);
        }
        EXPECT_EQ(QApplication::focusWidget(), List());
        EXPECT_EQ(Frame()->GetActiveView(), List());
        Doc().OnStop();
    }

    // On an empty list neither click does anything.
    Doc().m_strDirectory = QStringLiteral("c:\\empty");
    Doc().ScanDirectory();
    const int opens = m_device.count(Call::Open);
    DoubleClick(RowPoint(0));
    EXPECT_EQ(ButtonCaption(), QStringLiteral("Play"));
    EXPECT_EQ(m_device.count(Call::Open), opens);
}

TEST_F(FileListInputTest, PopupOffersPauseOnlyWhileTheCurrentFilePlays)
{
    Begin(3, 1);
    const auto items = [](UINT playCommand, const char* playCaption) {
        return std::vector<PopupItem>{
            {ID_POPUPFILE_DELETE, QStringLiteral("&Delete")},
            {ID_POPUPFILE_RENAME, QStringLiteral("&Rename")},
            {ID_POPUPFILE_RUNEXTERNALCOMMAND, QStringLiteral("Run &External Command")},
            {playCommand, QString::fromUtf8(playCaption)},
            {ID_POPUPFILE_STOP, QStringLiteral("&Stop")},
        };
    };
    const std::vector<PopupItem> play = items(ID_POPUPFILE_PLAY, "&Play");
    const std::vector<PopupItem> pause = items(ID_PLAY_PLAY, "&Pause");

    EXPECT_EQ(Popup(), play) << "stopped";
    Doc().OnPlay();
    // The relabelled item sends the menu bar's Play command, which pauses.
    EXPECT_EQ(Popup(QStringLiteral("&Pause")), pause) << "playing";
    EXPECT_TRUE(Doc().m_bPaused);
    EXPECT_TRUE(m_device.paused());
    EXPECT_EQ(Popup(), play) << "paused: the menu is loaded afresh";

    // A random pick plays another entry than the one Play started: that is not "the current
    // file plays" by the list's test.
    Doc().OnPlay();
    ASSERT_EQ(Doc().m_nLoaded, 1);
    const PinnedSeconds pinned(0);
    Doc().OnShuffle();
    ASSERT_NE(Doc().m_nCurrent, 1);
    ASSERT_TRUE(Playing());
    EXPECT_EQ(Popup(), play) << "another file plays";

    Doc().OnStop();
    EXPECT_EQ(Popup(QStringLiteral("&Play")), play);
    EXPECT_TRUE(Playing()) << "the popup's Play plays";
}

}  // namespace
