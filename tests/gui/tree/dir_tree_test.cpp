// Browsing in the directory tree: the drives, the walk to the saved directory, the listing
// of an item, the folder images, the keys, and the directory kept from one start to the next.

#include "tests/gui/tree/dir_tree_fixture.h"

#include "panes/tarvelo_view.h"
#include "platform/system/settings_store.h"
#include "player/tarvelo_doc.h"
#include "res/resource_ids.h"

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include <sys/inotify.h>
#include <unistd.h>

using tarvelo::sys::SettingsStore;

namespace {

constexpr std::pair<int, int> kClosed{0, 0};
constexpr std::pair<int, int> kOpen{1, 1};

// How many times a directory itself is opened (each read of its entries opens it), as the
// kernel reports it: from the watch's start to the call of count().
class DirectoryOpens {
public:
    explicit DirectoryOpens(const QString& path)
        : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          // The closes are watched too: the kernel folds an event into an identical one still
          // unread, so only open, close, open... keeps every open apart.
          m_watch(m_fd < 0 ? -1
                           : inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_OPEN | IN_CLOSE_NOWRITE))
    {}
    ~DirectoryOpens()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool watching() const { return m_watch >= 0; }
    int count()
    {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t length; (length = ::read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                // An entry opened inside it carries the entry's name; the directory's own, none.
                if ((event->mask & IN_OPEN) && event->len == 0)
                    ++m_opens;
                at += sizeof(inotify_event) + event->len;
            }
        }
        return m_opens;
    }

private:
    int m_fd;
    int m_watch;
    int m_opens = 0;
};

}  // namespace

TEST_F(DirTreeTest, FirstStartListsTheDrivesAndSelectsAndOpensC)
{
    QTemporaryDir second;
    ASSERT_TRUE(second.isValid());
    // e: is a drive; g: names no directory, so it has no root and is not shown.
    qputenv("TARVELO_DRIVES", ("c=" + m_drive.path() + ";e=" + second.path() + ";g=/nonexistent-tarvelo").toUtf8());
    MakeDirs({"Music"});
    MakeWav(QStringLiteral("a.wav"));
    ASSERT_TRUE(Start());

    EXPECT_EQ(Children(nullptr), (QStringList{"c:", "e:"}));
    EXPECT_EQ(SelectedPath(), QStringLiteral("c:"));
    EXPECT_TRUE(Expanded(Item("c:")));
    EXPECT_EQ(Children(Item("c:")), QStringList{"Music"});
    EXPECT_EQ(Document()->m_strDirectory, QStringLiteral("c:"));
    EXPECT_EQ(Document()->m_fileList, QStringList{"c:\\a.wav"});
    // The tree titles the window; the start-up's own caption comes last.
    EXPECT_TRUE(m_titles.contains(QStringLiteral("Tarvelo -- c:"))) << m_titles.join(" | ").toStdString();
    EXPECT_EQ(Frame()->windowTitle(), QStringLiteral("Tarvelo"));
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(DirTreeTest, TheSavedDirectoryIsWalkedToAsFarAsItsComponentsMatch)
{
    MakeDirs({"Music/Album", "Music/Live"});
    const struct {
        const char* saved;
        const char* selected;
    } cases[] = {
        {"c:\\Music\\Album", "c:\\Music\\Album"},
        {"C:\\Music\\Album", "c:\\Music\\Album"},  // the drive letter in any case
        {"c:\\music\\Album", "c:"},                // a component in the wrong case matches nothing
        {"c:\\Music\\Gone\\Deeper", "c:\\Music"},  // the deepest ancestor that is there
        {"c:\\Music\\", "c:\\Music"},              // the empty last component matches nothing
        {"q:\\Music", "c:"},                       // no such drive: the first one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        SettingsStore::writeString("File", "Directory", QString::fromUtf8(c.saved));
        ASSERT_TRUE(Start());
        EXPECT_EQ(SelectedPath(), QString::fromUtf8(c.selected));
        EXPECT_EQ(Document()->m_strDirectory, QString::fromUtf8(c.selected));
        EXPECT_TRUE(m_titles.contains(QStringLiteral("Tarvelo -- ") + QString::fromUtf8(c.selected)));
        Exit();
        m_titles.clear();
    }
}

TEST_F(DirTreeTest, ChildrenAreTheDirectoriesInCodeUnitOrderHiddenOnesIncluded)
{
    MakeDirs({"Beta", "alpha", "Alpha", ".hidden", "Beta/inner"});
    MakeWav(QStringLiteral("song.wav"));
    MakeFile(QStringLiteral("notes.txt"));
    ASSERT_TRUE(Start());
    EXPECT_EQ(Children(Item("c:")), (QStringList{".hidden", "Alpha", "Beta", "alpha"}));
    // Below the walked path nothing is listed yet: no item has children before its listing.
    EXPECT_TRUE(Children(Item("c:\\Beta")).isEmpty());
}

TEST_F(DirTreeTest, AnItemWithoutSubdirectoriesShowsTheOtherFolderAtEachListing)
{
    MakeDirs({"Empty"});
    SettingsStore::writeString("File", "Directory", "c:\\Empty");
    ASSERT_TRUE(Start());
    const HTREEITEM empty = Item("c:\\Empty");
    ASSERT_NE(empty, nullptr);
    // Listed by the walk and once more by the start-up: open, then closed again.
    EXPECT_EQ(Images(empty), kClosed);
    EXPECT_FALSE(Expanded(empty));
    for (const auto& expected : {kOpen, kClosed, kOpen}) {
        DoubleClick(empty);
        EXPECT_EQ(Images(empty), expected);
    }
    EXPECT_EQ(SelectedPath(), QStringLiteral("c:\\Empty"));
}

TEST_F(DirTreeTest, ExpandingAndCollapsingAnyItemSetsTheSelectedItemsImage)
{
    MakeDirs({"Music/Album", "Other"});
    SettingsStore::writeString("File", "Directory", "c:\\Other");
    ASSERT_TRUE(Start());
    const HTREEITEM music = Item("c:\\Music");
    const HTREEITEM other = Item("c:\\Other");
    // Music gets children (and its button) by a double-click, which also selects it.
    DoubleClick(music);
    ASSERT_TRUE(Expanded(music));
    QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, LabelPoint(other));
    ASSERT_EQ(SelectedPath(), QStringLiteral("c:\\Other"));
    const std::pair<int, int> musicImages = Images(music);

    // The button: left of the item's label, where the hit test says so.
    QPoint button = LabelPoint(music);
    for (UINT where = 0; button.x() > 0; button.rx()--)
        if (Ctrl().HitTest(CPoint{button.x(), button.y()}, &where) == music && where == TVHT_ONITEMBUTTON)
            break;
    ASSERT_GT(button.x(), 0) << "no button";
    for (const auto& [expanded, image] : {std::pair{false, kClosed}, std::pair{true, kOpen}}) {
        QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, button);
        EXPECT_EQ(Expanded(music), expanded);
        EXPECT_EQ(Images(other), image) << "the selected item's image";
        EXPECT_EQ(Images(music), musicImages) << "not the item of the button";
        EXPECT_EQ(SelectedPath(), QStringLiteral("c:\\Other"));
    }
}

TEST_F(DirTreeTest, KeysMoveAndRescanOpenTheSelectedItemOrHandTheFocusOn)
{
    MakeDirs({"A", "B", "B/inner"});
    MakeWav(QStringLiteral("B/b.wav"));
    SettingsStore::writeString("File", "Directory", "c:\\A");
    ASSERT_TRUE(Start());
    Focus(Tree());

    // Up and Down move the selection, and every step scans its directory.
    Key(Qt::Key_Down);
    EXPECT_EQ(SelectedPath(), QStringLiteral("c:\\B"));
    EXPECT_EQ(Document()->m_fileList, QStringList{"c:\\B\\b.wav"});
    EXPECT_EQ(Frame()->windowTitle(), QStringLiteral("Tarvelo -- c:\\B"));
    Key(Qt::Key_Up);
    EXPECT_EQ(SelectedPath(), QStringLiteral("c:\\A"));
    EXPECT_TRUE(Document()->m_fileList.isEmpty());

    // Right with an empty list does nothing at all; the tree never opens an item on it.
    Key(Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), Tree());
    EXPECT_EQ(SelectedPath(), QStringLiteral("c:\\A"));

    // The paging keys are not the tree's.
    Key(Qt::Key_Down);
    for (const Qt::Key key : {Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End}) {
        Key(key);
        EXPECT_EQ(SelectedPath(), QStringLiteral("c:\\B")) << key;
    }

    // Enter and Space list the item afresh and open it.
    const HTREEITEM b = Item("c:\\B");
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        MakeDirs({key == Qt::Key_Return ? "B/byEnter" : "B/bySpace"});
        Key(key);
        EXPECT_TRUE(Expanded(b)) << key;
        EXPECT_TRUE(Children(b).contains(key == Qt::Key_Return ? "byEnter" : "bySpace")) << key;
    }

    // Right with files in the list hands the keyboard to the list, and opens nothing.
    Ctrl().Expand(b, TVE_COLLAPSE);
    Key(Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), Document()->FindFileListView());
    EXPECT_FALSE(Expanded(b));
}

TEST_F(DirTreeTest, TheStartReadsTheSavedDirectoryOnceForTheTreeAndThePlayList)
{
    MakeDirs({"Music/Album"});
    MakeWav(QStringLiteral("Music/a.wav"));
    MakeWav(QStringLiteral("Music/b.wav"));
    SettingsStore::writeString("File", "Directory", "c:\\Music");
    DirectoryOpens opens(NativeOf(QStringLiteral("Music")));
    ASSERT_TRUE(opens.watching());
    ASSERT_TRUE(Start());
    QCoreApplication::processEvents();
    EXPECT_EQ(SelectedPath(), QStringLiteral("c:\\Music"));
    EXPECT_EQ(Children(Item("c:\\Music")), QStringList{"Album"});
    EXPECT_EQ(Document()->m_fileList, (QStringList{"c:\\Music\\a.wav", "c:\\Music\\b.wav"}));
    // One reading gives the tree its subdirectories and the list its WAV files: each further
    // one costs a whole scan again in a directory of 100 000 files.
    EXPECT_EQ(opens.count(), 1);
}

TEST_F(DirTreeTest, TheDirectoryIsSavedAtExitAndSelectedAtTheNextStart)
{
    MakeDirs({"Music/Album"});
    ASSERT_TRUE(Start());
    DoubleClick(Item("c:\\Music"));
    QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, LabelPoint(Item("c:\\Music\\Album")));
    ASSERT_EQ(Document()->m_strDirectory, QStringLiteral("c:\\Music\\Album"));
    Exit();
    EXPECT_EQ(SettingsStore::readString("File", "Directory", {}), QStringLiteral("c:\\Music\\Album"));

    ASSERT_TRUE(Start());
    EXPECT_EQ(SelectedPath(), QStringLiteral("c:\\Music\\Album"));
    EXPECT_EQ(Document()->m_strDirectory, QStringLiteral("c:\\Music\\Album"));

    // New runs the initial update again: the drives are not listed twice, and the walk,
    // though its listings move the selection on the way, ends where it was.
    Frame()->RouteCommand(ID_FILE_NEW);
    EXPECT_EQ(Children(nullptr), QStringList{"c:"});
    EXPECT_EQ(SelectedPath(), QStringLiteral("c:\\Music\\Album"));
    EXPECT_EQ(Document()->m_strDirectory, QStringLiteral("c:\\Music\\Album"));
}

TEST_F(DirTreeTest, ADeepTreeScrollsSidewaysAndKeepsTheSelectedItemInView)
{
    // 40 levels below the drive: far wider than the pane.
    QString relative;
    QString saved = QStringLiteral("c:");
    for (int level = 1; level <= 40; ++level) {
        const QString name = QStringLiteral("level%1").arg(level, 2, 10, QLatin1Char('0'));
        relative += (relative.isEmpty() ? QString() : QStringLiteral("/")) + name;
        saved += QLatin1Char('\\') + name;
    }
    MakeDirs({relative.toUtf8().constData()});
    SettingsStore::writeString("File", "Directory", saved);
    ASSERT_TRUE(Start());
    Focus(Tree());
    QWidget* client = Tree()->viewport();
    QScrollBar* across = Tree()->horizontalScrollBar();
    // Where the label of the selected item shows, and how much of its text it holds.
    const auto expectSelectedShown = [&](const QString& path) {
        ASSERT_EQ(SelectedPath(), path);
        const HTREEITEM selected = Ctrl().GetSelectedItem();
        CRect label;
        ASSERT_TRUE(Ctrl().GetItemRect(selected, &label, TRUE)) << "the item has no label to show";
        EXPECT_TRUE(client->rect().contains(QRect(label.left, label.top, label.Width(), label.Height())))
            << "label at " << label.left << "," << label.top << " of " << client->width() << "x" << client->height();
        EXPECT_GE(label.Width(), Tree()->fontMetrics().horizontalAdvance(Ctrl().GetItemText(selected)))
            << "the label is cut short";
    };
    const struct {
        const char* name;
        std::function<void()> step;
        QString selected;
    } steps[] = {
        {"the start's walk", [] {}, saved},
        {"Up, after a scroll to the left edge",
         [&] {
             across->setValue(0);
             Key(Qt::Key_Up);
         },
         saved.left(saved.lastIndexOf(QLatin1Char('\\')))},
        {"Down, after a scroll to the right edge",
         [&] {
             across->setValue(across->maximum());
             Key(Qt::Key_Down);
         },
         saved},
        {"the context menu, after a scroll to the left edge",
         [&] {
             across->setValue(0);
             QPoint shownAt;
             QPoint besideLabel;
             QTimer::singleShot(0, [&] {
                 QWidget* popup = QApplication::activePopupWidget();
                 CRect label;
                 if (!popup || !Ctrl().GetItemRect(Ctrl().GetSelectedItem(), &label, TRUE))
                     return;
                 shownAt = popup->pos();
                 besideLabel = client->mapToGlobal(QPoint(label.right, label.bottom));
                 QTest::keyClick(popup, Qt::Key_Escape);
             });
             QTest::mouseClick(client, Qt::RightButton, {}, client->rect().center());
             EXPECT_EQ(shownAt, besideLabel);
         },
         saved},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.step();
        QCoreApplication::processEvents();
        EXPECT_TRUE(across->isVisible()) << "no scroll bar across";
        EXPECT_GT(across->maximum(), 0);
        expectSelectedShown(s.selected);
    }
}
