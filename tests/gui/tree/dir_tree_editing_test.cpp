// Editing in the directory tree: adding, renaming, deleting and dragging directories on a
// real drive, the "Warning" texts, and what a drive item refuses.

#include "tests/gui/tree/dir_tree_fixture.h"

#include "panes/tarvelo_view.h"
#include "platform/system/settings_store.h"
#include "player/tarvelo_doc.h"
#include "res/resource_ids.h"
#include "tests/support/other_file_system.h"
#include "tests/support/wav_builder.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <climits>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using tarvelo::sys::SettingsStore;

namespace {

QWidget* shownDragImage()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("dragImage") && window->isVisible())
            return window;
    return nullptr;
}

}  // namespace

class DirTreeEditingTest : public DirTreeTest {
protected:
    // Music (with a file), Other (with a file) and Empty on c:, c: selected.
    void StartWithDirectories()
    {
        MakeDirs({"Music/Album", "Other", "Empty"});
        MakeFile(QStringLiteral("Music/Album/track.txt"), "track");
        MakeFile(QStringLiteral("Other/keep.txt"), "keep");
        ASSERT_TRUE(Start());
        Focus(Tree());
        m_messages.clear();
    }

    // Selects the item, then takes the keyboard back to the tree, as the user's next click
    // there would: the selection's scan stops the player, which hands the keyboard to the list.
    void Select(const char* path)
    {
        ASSERT_TRUE(Ctrl().SelectItem(Item(QString::fromUtf8(path)))) << path;
        Focus(Tree());
    }

    QLineEdit* Edit() const { return qobject_cast<QLineEdit*>(Ctrl().GetEditControl()); }

    // Types over the open label and ends the edit with the key.
    void EndEdit(const QString& text, Qt::Key key)
    {
        QLineEdit* edit = Edit();
        ASSERT_NE(edit, nullptr) << "no label edit is open";
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, key);
        QCoreApplication::processEvents();
    }

    bool IsDir(const QString& relativePath) const { return QFileInfo(NativeOf(relativePath)).isDir(); }
    QStringList OnDisk(const QString& relativePath) const
    {
        return QDir(NativeOf(relativePath))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // The left button pressed on the item's label, moved through the points and let go at the
    // last; where the drag image sat against the cursor at each point on the way.
    std::vector<QPoint> Drag(HTREEITEM item, std::initializer_list<QPoint> points)
    {
        QWidget* client = Tree()->viewport();
        QTest::mousePress(client, Qt::LeftButton, {}, LabelPoint(item));
        std::vector<QPoint> offsets;
        QPoint last;
        for (const QPoint& point : points) {
            QTest::mouseMove(client, point);
            if (QWidget* image = shownDragImage())
                offsets.push_back(image->pos() - client->mapToGlobal(point));
            last = point;
        }
        QTest::mouseRelease(client, Qt::LeftButton, {}, last);
        QCoreApplication::processEvents();
        return offsets;
    }

    void ExpectWarning(const QString& text)
    {
        ASSERT_EQ(m_messages.size(), 1u) << text.toStdString();
        EXPECT_EQ(m_messages[0].text, text);
        EXPECT_EQ(m_messages[0].caption, QStringLiteral("Warning"));
        EXPECT_EQ(m_messages[0].owner, Tree());
        EXPECT_EQ(m_messages[0].type, MB_OK);
        m_messages.clear();
    }
};

TEST_F(DirTreeEditingTest, AnAddedFolderIsNamedWhileTheParentStaysSelectedAndPlaying)
{
    MakeFile(QStringLiteral("Music/song.wav"), testsupport::stereoWav(10 * 176400));
    StartWithDirectories();
    Select("c:\\Music");
    ASSERT_TRUE(Frame()->RouteCommand(ID_PLAY_PLAY));
    ASSERT_NE(Document()->m_hWaveOut, nullptr) << "the song plays";
    Focus(Tree());
    const QStringList playList{"c:\\Music\\song.wav"};
    const QString title = QStringLiteral("Tarvelo -- c:\\Music");
    // One after another under the same parent: each Add works where the last one ended.
    const struct {
        const char* name;
        const char* typed;
        Qt::Key key;
        QStringList children;  // and the same subdirectories on the disk
    } cases[] = {
        {"cancelled: the item goes", "Typed", Qt::Key_Escape, {"Album"}},
        {"the name it was given", "New Folder", Qt::Key_Return, {"Album", "New Folder"}},
        {"a name of its own", "Made", Qt::Key_Return, {"Album", "Made", "New Folder"}},
        {"cancelled again", "Other", Qt::Key_Escape, {"Album", "Made", "New Folder"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_titles.clear();
        Frame()->RouteCommand(ID_POPUP_ADDDIRECTORY);
        const HTREEITEM music = Item("c:\\Music");
        EXPECT_EQ(Children(music).last(), QStringLiteral("New Folder"));
        EXPECT_TRUE(Expanded(music));
        ASSERT_NE(Edit(), nullptr);
        EXPECT_EQ(Edit()->text(), QStringLiteral("New Folder"));
        // The item is no directory yet: it is neither the selection nor the play list's.
        EXPECT_EQ(SelectedPath(), QStringLiteral("c:\\Music"));
        EXPECT_EQ(Document()->m_strDirectory, QStringLiteral("c:\\Music"));
        EXPECT_EQ(Document()->m_fileList, playList);
        EXPECT_NE(Document()->m_hWaveOut, nullptr);
        EndEdit(QString::fromUtf8(c.typed), c.key);
        EXPECT_EQ(Edit(), nullptr);
        EXPECT_EQ(Children(Item("c:\\Music")), c.children);
        QStringList onDisk = OnDisk("Music");
        onDisk.removeAll(QStringLiteral("song.wav"));
        EXPECT_EQ(onDisk, c.children);
        EXPECT_EQ(SelectedPath(), QStringLiteral("c:\\Music"));
        EXPECT_EQ(Document()->m_fileList, playList);
        EXPECT_NE(Document()->m_hWaveOut, nullptr) << "the song plays on";
        EXPECT_TRUE(m_titles.isEmpty()) << m_titles.join(" | ").toStdString();
        EXPECT_EQ(Frame()->windowTitle(), title);
    }
    EXPECT_TRUE(m_messages.empty());
    Exit();
    EXPECT_EQ(SettingsStore::readString("File", "Directory", {}), QStringLiteral("c:\\Music"));
}

TEST_F(DirTreeEditingTest, AnAddedFolderIsMadeBesideANewFolderThatIsThereNeverRenamingIt)
{
    MakeFile(QStringLiteral("Other/New Folder/inside.txt"), "inside");
    StartWithDirectories();
    Select("c:\\Other");
    Frame()->RouteCommand(ID_POPUP_ADDDIRECTORY);
    EXPECT_EQ(Children(Item("c:\\Other")), (QStringList{"New Folder", "New Folder"}));
    EndEdit(QStringLiteral("Made"), Qt::Key_Return);
    EXPECT_TRUE(m_messages.empty());
    const QStringList made{"Made", "New Folder", "keep.txt"};
    EXPECT_EQ(OnDisk("Other"), made);
    EXPECT_EQ(OnDisk("Other/New Folder"), QStringList{"inside.txt"});
    EXPECT_TRUE(OnDisk("Other/Made").isEmpty());
    EXPECT_EQ(Children(Item("c:\\Other")), (QStringList{"Made", "New Folder"}));

    // A name that is there is made anew, which fails: both entries stay, and the new item goes.
    for (const char* typed : {"New Folder", "Made"}) {
        SCOPED_TRACE(typed);
        Frame()->RouteCommand(ID_POPUP_ADDDIRECTORY);
        EndEdit(QString::fromUtf8(typed), Qt::Key_Return);
        ExpectWarning(QStringLiteral("Unable to create directory: File exists."));
        EXPECT_EQ(OnDisk("Other"), made);
        EXPECT_EQ(OnDisk("Other/New Folder"), QStringList{"inside.txt"});
        EXPECT_EQ(Children(Item("c:\\Other")), (QStringList{"Made", "New Folder"}));
        EXPECT_EQ(SelectedPath(), QStringLiteral("c:\\Other"));
    }
}

TEST_F(DirTreeEditingTest, F2RenamesTheSelectedDirectoryALetterCaseAlone)
{
    StartWithDirectories();
    Select("c:\\Music");
    QTest::keyClick(Tree(), Qt::Key_F2);
    EndEdit(QStringLiteral("music"), Qt::Key_Return);
    EXPECT_FALSE(IsDir("Music"));
    EXPECT_EQ(OnDisk("music/Album"), QStringList{"track.txt"});
    EXPECT_EQ(Children(Item("c:")), (QStringList{"Empty", "Other", "music"}));
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(DirTreeEditingTest, EachFailureShowsItsWarningOnTheTreeAndChangesNothing)
{
    StartWithDirectories();
    MakeDirs({"Gone"});
    Key(Qt::Key_Return);  // lists c: again with Gone
    // One byte over the longest name a Linux file system holds.
    const std::string tooLong(256, 'n');
    const struct {
        const char* name;
        const char* selected;
        UINT command;
        const char* typed;  // null: no label edit
        const char* text;
    } cases[] = {
        {"rename to a name too long", "c:\\Music", ID_POPUP_RENAMEDIRECTORY, tooLong.c_str(),
         "Unable to rename directory: The file name or path is too long."},
        {"rename to blanks", "c:\\Music", ID_POPUP_RENAMEDIRECTORY, "   ",
         "Unable to rename directory: The file name contains invalid characters."},
        {"make a name too long", "c:", ID_POPUP_ADDDIRECTORY, tooLong.c_str(),
         "Unable to create directory: The file name or path is too long."},
        {"make a name of blanks", "c:", ID_POPUP_ADDDIRECTORY, " ",
         "Unable to create directory: The file name contains invalid characters."},
        {"rename onto a name that is there", "c:\\Music", ID_POPUP_RENAMEDIRECTORY, "Other",
         "Unable to rename directory."},
        {"rename into a directory that is not there", "c:\\Music", ID_POPUP_RENAMEDIRECTORY, "nodir\\Music",
         "Unable to rename directory: Path not found."},
        {"rename to a name no directory can have", "c:\\Music", ID_POPUP_RENAMEDIRECTORY, "..",
         "Unable to rename directory: The file name contains invalid characters."},
        {"make a name that is there", "c:", ID_POPUP_ADDDIRECTORY, "Other", "Unable to create directory: File exists."},
        {"make in a directory that has gone", "c:\\Gone", ID_POPUP_ADDDIRECTORY, "x",
         "Unable to create directory: The system can not find the path specified."},
        {"delete a directory that holds a file", "c:\\Other", ID_POPUP_DELETE, nullptr,
         "Unable to delete directory: Directory not empty."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.selected);
        if (QString::fromUtf8(c.selected) == QStringLiteral("c:\\Gone")) {
            ASSERT_TRUE(QDir(NativeOf("Gone")).removeRecursively());
        }
        const QStringList before = OnDisk("");
        Frame()->RouteCommand(c.command);
        if (c.typed)
            EndEdit(QString::fromUtf8(c.typed), Qt::Key_Return);
        ExpectWarning(QString::fromUtf8(c.text));
        EXPECT_EQ(OnDisk(""), before);
        EXPECT_EQ(OnDisk("Music/Album"), QStringList{"track.txt"});
        EXPECT_EQ(OnDisk("Other"), QStringList{"keep.txt"});
        EXPECT_TRUE(OnDisk("Empty").isEmpty());
    }
    // A failed rename leaves the label as it was.
    EXPECT_TRUE(Children(Item("c:")).contains("Music"));
}

// At the file system's limits each thing works or says why: a name of 255 bytes is a name, a
// tree 100 levels deep is walked, and a directory whose path is longer than the system allows
// says so when it is listed instead of showing no subdirectories.
TEST_F(DirTreeEditingTest, AtTheFileSystemsLimitsEachWorksOrSaysWhy)
{
    const QString longest(255, QLatin1Char('l'));
    QStringList deep;
    for (int level = 0; level < 100; ++level)
        deep.append(QStringLiteral("d%1").arg(level));
    ASSERT_TRUE(QDir().mkpath(NativeOf(deep.join(QLatin1Char('/')))));
    // Names of 250 bytes, made level by level: the last ones' paths pass the system's limit.
    const QString wide(250, QLatin1Char('w'));
    QStringList tooDeep{QStringLiteral("Long")};
    ASSERT_TRUE(QDir().mkpath(NativeOf(tooDeep.first())));
    int fd = ::open(QFile::encodeName(NativeOf(tooDeep.first())).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    // Levels while a path fits (shorter than PATH_MAX with its terminating zero), then one more.
    for (qsizetype length = NativeOf(tooDeep.first()).size(); length < PATH_MAX;) {
        length += wide.size() + 1;
        ASSERT_EQ(::mkdirat(fd, QFile::encodeName(wide).constData(), 0777), 0);
        const int next = ::openat(fd, QFile::encodeName(wide).constData(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = next;
        ASSERT_GE(fd, 0);
        tooDeep.append(wide);
    }
    ASSERT_EQ(::mkdirat(fd, "below", 0777), 0);
    ::close(fd);
    const QString listable = QStringLiteral("c:\\") + tooDeep.mid(0, tooDeep.size() - 1).join(QLatin1Char('\\'));
    const QString beyond = listable + QLatin1Char('\\') + wide;

    StartWithDirectories();
    Select("c:\\Music");
    Frame()->RouteCommand(ID_POPUP_RENAMEDIRECTORY);
    EndEdit(longest, Qt::Key_Return);
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(OnDisk(longest + QStringLiteral("/Album")), QStringList{"track.txt"});
    EXPECT_TRUE(Children(Item(QStringLiteral("c:"))).contains(longest));
    Exit();

    const struct {
        QString saved;
        QString selected;
        std::optional<QString> warning;
    } cases[] = {
        {QStringLiteral("c:\\") + deep.join(QLatin1Char('\\')), QStringLiteral("c:\\") + deep.join(QLatin1Char('\\')),
         std::nullopt},
        {listable, listable, std::nullopt},
        {beyond, beyond, QStringLiteral("Unable to list directory: Its path is longer than the system allows.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved.size());
        SettingsStore::writeString("File", "Directory", c.saved);
        ASSERT_TRUE(Start());
        EXPECT_EQ(SelectedPath(), c.selected);
        if (c.warning) {
            ExpectWarning(*c.warning);
        } else {
            EXPECT_TRUE(m_messages.empty());
        }
        // Listed again by the user: said again, each time.
        Focus(Tree());
        Key(Qt::Key_Return);
        if (c.warning)
            ExpectWarning(*c.warning);
        EXPECT_TRUE(m_messages.empty());
        EXPECT_EQ(Children(Item(c.selected)).size(), c.warning ? 0 : c.selected == listable ? 1 : 0);
        Exit();
    }
}

TEST_F(DirTreeEditingTest, DeleteRemovesAnEmptyDirectoryAndTheParentTakesTheSelection)
{
    StartWithDirectories();
    Select("c:\\Empty");
    Frame()->RouteCommand(ID_POPUP_DELETE);
    EXPECT_FALSE(IsDir("Empty"));
    EXPECT_EQ(Children(Item("c:")), (QStringList{"Music", "Other"}));
    EXPECT_EQ(SelectedPath(), QStringLiteral("c:"));
    EXPECT_EQ(Document()->m_strDirectory, QStringLiteral("c:"));
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(DirTreeEditingTest, ADriveIsNeverDeletedRenamedOrDragged)
{
    StartWithDirectories();
    Select("c:");
    Frame()->RouteCommand(ID_POPUP_DELETE);
    QTest::keyClick(Tree(), Qt::Key_F2);
    EndEdit(QStringLiteral("x:"), Qt::Key_Return);
    EXPECT_EQ(Children(nullptr), QStringList{"c:"});

    Select("c:\\Music");
    const std::vector<QPoint> shown =
        Drag(Item("c:"), {LabelPoint(Item("c:")) + QPoint(0, 30), LabelPoint(Item("c:\\Other"))});
    EXPECT_TRUE(shown.empty()) << "no drag image";
    EXPECT_EQ(SelectedPath(), QStringLiteral("c:\\Music"));
    EXPECT_EQ(OnDisk(""), (QStringList{"Empty", "Music", "Other"}));
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(DirTreeEditingTest, ADraggedDirectoryMovesOntoTheItemItIsDroppedOn)
{
    StartWithDirectories();
    Key(Qt::Key_Down);  // Empty
    DoubleClick(Item("c:\\Music"));
    const HTREEITEM album = Item("c:\\Music\\Album");
    ASSERT_NE(album, nullptr);
    const QPoint other = LabelPoint(Item("c:\\Other"));
    const std::vector<QPoint> shown = Drag(album, {LabelPoint(album) + QPoint(10, 10), other});
    // The image's corner shows where the drag began, and from the next move on it is at the
    // cursor.
    EXPECT_EQ(shown, (std::vector<QPoint>{{-10, -10}, {0, 0}}));
    EXPECT_EQ(shownDragImage(), nullptr);
    EXPECT_TRUE(m_messages.empty());

    EXPECT_FALSE(IsDir("Music/Album"));
    EXPECT_EQ(OnDisk("Other/Album"), QStringList{"track.txt"});
    EXPECT_EQ(Children(Item("c:\\Other")), QStringList{"Album"});
    EXPECT_TRUE(Expanded(Item("c:\\Other")));
    EXPECT_TRUE(Children(Item("c:\\Music")).isEmpty());
    // The drag selected the dragged directory; its item gone, its old parent is selected.
    EXPECT_EQ(SelectedPath(), QStringLiteral("c:\\Music"));
}

TEST_F(DirTreeEditingTest, ADropOnItselfOnNoItemOrOnItsOwnParentMovesNothing)
{
    StartWithDirectories();
    DoubleClick(Item("c:\\Music"));
    const QPoint music = LabelPoint(Item("c:\\Music"));
    const QPoint album = LabelPoint(Item("c:\\Music\\Album"));
    const QPoint below(music.x(), Tree()->viewport()->rect().bottom() - 2);
    const struct {
        const char* name;
        const char* dragged;
        QPoint via;
        QPoint end;
    } cases[] = {
        {"itself", "c:\\Music", music + QPoint(40, 0), music + QPoint(40, 0)},
        {"no item", "c:\\Music", music + QPoint(40, 0), below},
        {"its own parent", "c:\\Music\\Album", album + QPoint(40, 0), music},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<QPoint> shown = Drag(Item(QString::fromUtf8(c.dragged)), {c.via, c.end});
        EXPECT_FALSE(shown.empty()) << "the drag ran";
        EXPECT_EQ(OnDisk(""), (QStringList{"Empty", "Music", "Other"}));
        EXPECT_EQ(OnDisk("Music/Album"), QStringList{"track.txt"});
        EXPECT_EQ(Children(Item("c:\\Music")), QStringList{"Album"});
        EXPECT_TRUE(m_messages.empty());
    }
}

TEST_F(DirTreeEditingTest, ADropOnAnotherFileSystemFailsAndLeavesBothSides)
{
    const testsupport::OtherFileSystem other(m_drive.path());
    if (!other.isValid())
        GTEST_SKIP() << "no second file system here: " << other.whyNot();
    qputenv("TARVELO_DRIVES", ("c=" + m_drive.path() + ";d=" + other.path()).toUtf8());
    StartWithDirectories();
    const std::vector<QPoint> shown =
        Drag(Item("c:\\Music"), {LabelPoint(Item("c:\\Music")) + QPoint(0, 40), LabelPoint(Item("d:"))});
    EXPECT_FALSE(shown.empty());
    ExpectWarning(QStringLiteral("Unable to rename directory."));
    EXPECT_EQ(OnDisk("Music/Album"), QStringList{"track.txt"});
    EXPECT_TRUE(QDir(other.path()).isEmpty());
    EXPECT_TRUE(Children(Item("c:")).contains("Music"));
}

TEST_F(DirTreeEditingTest, TheContextMenuOpensBesideTheSelectedItemAndActsOnIt)
{
    // More directories than the pane has rows, so that the selected one can be scrolled away.
    for (int i = 1; i <= 60; ++i)
        MakeDirs({QStringLiteral("Pad%1").arg(i, 2, 10, QLatin1Char('0')).toUtf8().constData()});
    StartWithDirectories();
    QScrollBar* down = Tree()->verticalScrollBar();
    ASSERT_GT(down->maximum(), 0) << "the directories fit the pane";
    const struct {
        const char* name;
        const char* selected;
        int scrolledTo;  // the vertical scroll bar's value before the click; -1: left alone
    } cases[] = {
        {"in view", "c:\\Empty", -1},
        {"scrolled out of view below the pane", "c:\\Pad01", down->maximum()},
        {"scrolled out of view above the pane", "c:\\Pad60", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.selected);
        const HTREEITEM selected = Item(QString::fromUtf8(c.selected));
        if (c.scrolledTo >= 0) {
            down->setValue(c.scrolledTo);
            CRect away;
            ASSERT_TRUE(Ctrl().GetItemRect(selected, &away, TRUE));
            ASSERT_FALSE(Tree()->viewport()->rect().intersects(QRect(away.left, away.top, away.Width(), away.Height())))
                << "the selected item is still in view";
        }
        QPoint shownAt;
        QRect label;
        QStringList items;
        QTimer::singleShot(0, [&] {
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!popup)
                return;
            shownAt = popup->pos();
            CRect rect;
            if (Ctrl().GetItemRect(selected, &rect, TRUE))
                label = QRect(rect.left, rect.top, rect.Width(), rect.Height());
            for (QAction* action : popup->actions()) {
                items.append(action->text());
                if (action->text() == QLatin1String("&Delete"))
                    popup->setActiveAction(action);
            }
            QTest::keyClick(popup, Qt::Key_Return);
        });
        // Should the menu not open as expected, it is closed rather than left waiting.
        QTimer::singleShot(3000, [] {
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        });
        // A right-click on another item: the menu is still the selected item's.
        QTest::mouseClick(Tree()->viewport(), Qt::RightButton, {}, Tree()->viewport()->rect().center());
        QCoreApplication::processEvents();

        EXPECT_EQ(items, (QStringList{"&Add Directory", "&Delete", "&Rename Directory"}));
        EXPECT_TRUE(Tree()->viewport()->rect().contains(label)) << "the item is scrolled into view";
        EXPECT_EQ(shownAt, Tree()->viewport()->mapToGlobal(label.bottomRight() + QPoint(1, 1)));
        EXPECT_FALSE(IsDir(QString::fromUtf8(c.selected).mid(3)));
        EXPECT_TRUE(IsDir("Music"));
    }
}

TEST_F(DirTreeEditingTest, RenameGoesToTheFileListWhenItHasTheFocus)
{
    StartWithDirectories();
    MakeWav(QStringLiteral("Music/song.wav"));
    Select("c:\\Music");
    CTarveloView* list = Document()->FindFileListView();
    ASSERT_EQ(Document()->m_fileList.size(), 1);
    Focus(list);
    Tree()->OnRenameDirectory();
    EXPECT_EQ(Edit(), nullptr) << "the tree opens no label while the list has the keyboard";
    EXPECT_EQ(list->m_strRenamePath, QStringLiteral("c:\\Music\\song.wav")) << "the list's rename opens";
    list->CloseRename();

    Focus(Tree());
    Frame()->RouteCommand(ID_POPUP_RENAMEDIRECTORY);
    ASSERT_NE(Edit(), nullptr);
    EXPECT_EQ(Edit()->text(), QStringLiteral("Music"));
}
