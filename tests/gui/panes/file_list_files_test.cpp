// Deleting and renaming the current file from the list, on real files of the test drive:
// the rename edit over the row, every way it ends, and no file ever renamed over or lost.

#include "tests/support/started_player.h"

#include "panes/dir_tree.h"
#include "platform/framework/messagebox.h"
#include "platform/system/paths.h"
#include "res/resource_ids.h"
#include "tests/support/player_fixture.h"
#include "tests/support/unprivileged.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

namespace {

class FileListFilesTest : public StartedPlayer {
protected:
    // A WAV file of its own for each name: its data as long as the name's first letter says.
    static QByteArray Wav(const QString& name) { return testsupport::stereoWav(std::size_t(name.at(0).unicode()) * 4); }

    // Three files in c:\music, entry `current` current.
    void Begin(LONG current = 0)
    {
        for (const char* name : {"a.wav", "b.wav", "c.wav"})
            MakeFile(QStringLiteral("music/") + QLatin1String(name), Wav(QLatin1String(name)));
        Doc().m_strDirectory = QStringLiteral("c:\\music");
        Doc().ScanDirectory();
        ASSERT_EQ(Doc().m_fileList.size(), 3);
        Doc().SetCurrent(current);
        Focus(List());
        m_messages.clear();
    }

    QString Native(const QString& name) const { return m_drive.path() + QStringLiteral("/music/") + name; }
    QByteArray Content(const QString& name) const
    {
        QFile file(Native(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QStringList OnDisk() const { return QDir(m_drive.path() + QStringLiteral("/music")).entryList(QDir::Files); }

    QLineEdit* Edit() const { return qobject_cast<QLineEdit*>(List()->m_editRename.GetSafeHwnd()); }

    // F2 on the list, then the name typed over the old one.
    void RenameTo(const QString& typed)
    {
        Focus(List());
        QTest::keyClick(List(), Qt::Key_F2);
        ASSERT_NE(Edit(), nullptr);
        Edit()->selectAll();
        QTest::keyClicks(Edit(), typed);
    }

    // The one message shown since the last look, as "caption|text".
    QString Message()
    {
        if (m_messages.size() != 1)
            return QStringLiteral("<%1 messages>").arg(m_messages.size());
        const MessageBoxRequest box = m_messages.front();
        m_messages.clear();
        EXPECT_EQ(box.type & MB_ICONMASK, MB_ICONHAND) << "a stop icon";
        return box.caption + QLatin1Char('|') + box.text;
    }
};

TEST_F(FileListFilesTest, F2OpensTheEditOverTheCurrentRowAndEnterRenames)
{
    Begin(1);
    QTest::keyClick(List(), Qt::Key_F2);
    QLineEdit* edit = Edit();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("b.wav"));
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(edit->parentWidget(), List()->viewport());
    EXPECT_EQ(edit->property("controlId").toUInt(), IDC_RENAME_EDIT);
    const int w = List()->width();
    const int top = List()->m_nTopMargin + List()->m_nRowHeight - List()->GetScrollPosition().y;
    EXPECT_EQ(edit->geometry(), QRect(w / 20, top, w - 2 * (w / 20), List()->m_nRowHeight));
    EXPECT_EQ(edit->font(), QApplication::font()) << "the system font, not the list's";
    EXPECT_EQ(List()->m_strRenamePath, QStringLiteral("c:\\music\\b.wav"));

    // Keys that change nothing: a second request while it is open is no new rename, Ctrl+X is
    // the main window's, and Tab and Shift+Tab move no focus out of the edit.
    QTest::keyClicks(edit, QStringLiteral("x"));
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } idleKeys[] = {
        {Qt::Key_F2, {}},
        {Qt::Key_X, Qt::ControlModifier},
        {Qt::Key_Tab, {}},
        {Qt::Key_Backtab, Qt::ShiftModifier},
    };
    for (const auto& idle : idleKeys) {
        SCOPED_TRACE(QKeySequence(idle.key | idle.modifiers).toString().toStdString());
        edit->selectAll();
        QTest::keyClick(QApplication::focusWidget(), idle.key, idle.modifiers);
        EXPECT_EQ(Edit(), edit);
        EXPECT_EQ(QApplication::focusWidget(), edit);
        EXPECT_EQ(edit->text(), QStringLiteral("b.wavx"));
    }
    // The letters that follow are typed, not the list's commands ("n" would be Forward).
    edit->end(false);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("n"));
    EXPECT_EQ(edit->text(), QStringLiteral("b.wavxn"));
    EXPECT_EQ(Doc().m_nCurrent, 1);

    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("new name.wav"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(Edit(), nullptr);
    EXPECT_TRUE(List()->m_strRenamePath.isEmpty());
    EXPECT_EQ(Doc().m_fileList.at(1), QStringLiteral("c:\\music\\new name.wav"));
    EXPECT_EQ(Content(QStringLiteral("new name.wav")), Wav(QStringLiteral("b")));
    EXPECT_EQ(OnDisk(), QStringList({"a.wav", "c.wav", "new name.wav"}));
    EXPECT_EQ(QApplication::focusWidget(), List()) << "the list has the keyboard again";
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(FileListFilesTest, RenamingOntoAnExistingNameKeepsBothFilesAndTheEdit)
{
    Begin(0);
    RenameTo(QStringLiteral("b.wav"));
    QTest::keyClick(Edit(), Qt::Key_Return);
    EXPECT_EQ(Message(), QStringLiteral("Tarvelo|Access to c:\\music\\a.wav was denied."));
    EXPECT_EQ(Content(QStringLiteral("a.wav")), Wav(QStringLiteral("a")));
    EXPECT_EQ(Content(QStringLiteral("b.wav")), Wav(QStringLiteral("b")));
    ASSERT_NE(Edit(), nullptr) << "the rename stays open to be corrected";
    EXPECT_EQ(Edit()->text(), QStringLiteral("b.wav"));
    EXPECT_EQ(List()->m_strRenamePath, QStringLiteral("c:\\music\\a.wav"));
    EXPECT_EQ(Doc().m_fileList.at(0), QStringLiteral("c:\\music\\a.wav"));

    // Enter in the list commits as Enter in the edit does; the same refusal.
    Focus(List());
    QTest::keyClick(List(), Qt::Key_Return);
    EXPECT_EQ(Message(), QStringLiteral("Tarvelo|Access to c:\\music\\a.wav was denied."));
    ASSERT_NE(Edit(), nullptr);

    // Corrected: the same edit renames.
    Edit()->setFocus();
    Edit()->selectAll();
    QTest::keyClicks(Edit(), QStringLiteral("d.wav"));
    QTest::keyClick(Edit(), Qt::Key_Return);
    EXPECT_EQ(OnDisk(), QStringList({"b.wav", "c.wav", "d.wav"}));
    EXPECT_EQ(Content(QStringLiteral("d.wav")), Wav(QStringLiteral("a")));
    EXPECT_EQ(Content(QStringLiteral("b.wav")), Wav(QStringLiteral("b")));
}

TEST_F(FileListFilesTest, EveryOtherEndOfTheRename)
{
    Begin(1);
    struct Case {
        const char* name;
        QString typed;
        Qt::Key key;  // in the edit; Key_unknown: Escape in the list
        QString entry;
        QStringList onDisk;
    };
    const QStringList unchanged{"a.wav", "b.wav", "c.wav"};
    const Case cases[] = {
        {"Escape in the edit", QStringLiteral("x.wav"), Qt::Key_Escape, QStringLiteral("c:\\music\\b.wav"), unchanged},
        {"Escape in the list", QStringLiteral("x.wav"), Qt::Key_unknown, QStringLiteral("c:\\music\\b.wav"), unchanged},
        {"an empty text", QString(), Qt::Key_Return, QStringLiteral("c:\\music\\b.wav"), unchanged},
        {"no .wav",
         QStringLiteral("b.txt"),
         Qt::Key_Return,
         QStringLiteral("c:\\music\\b.txt"),
         {"a.wav", "b.txt", "c.wav"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenameTo(c.typed);
        if (c.typed.isEmpty())
            QTest::keyClick(Edit(), Qt::Key_Delete);
        if (c.key == Qt::Key_unknown) {
            Focus(List());
            QTest::keyClick(List(), Qt::Key_Escape);
        } else {
            QTest::keyClick(Edit(), c.key);
        }
        EXPECT_EQ(Edit(), nullptr);
        EXPECT_TRUE(List()->m_strRenamePath.isEmpty());
        EXPECT_EQ(Doc().m_fileList.at(1), c.entry);
        EXPECT_EQ(OnDisk(), c.onDisk);
    }
    // The entry that no longer ends in .wav stays until the directory is read again.
    EXPECT_EQ(Doc().m_fileList.size(), 3);
    QTest::keyClick(List(), Qt::Key_F5);
    EXPECT_EQ(Doc().m_fileList, QStringList({"c:\\music\\a.wav", "c:\\music\\c.wav"}));
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(FileListFilesTest, AClickWhileTheEditIsOpenCommitsAndKeepsTheCurrentEntry)
{
    Begin(1);
    RenameTo(QStringLiteral("z.wav"));
    const int y =
        List()->m_nTopMargin + 2 * List()->m_nRowHeight + List()->m_nRowHeight / 2 - List()->GetScrollPosition().y;
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, QPoint(40, y));
    EXPECT_EQ(Edit(), nullptr);
    EXPECT_EQ(Doc().m_nCurrent, 1);
    EXPECT_EQ(Doc().m_fileList.at(1), QStringLiteral("c:\\music\\z.wav"));
    EXPECT_EQ(Content(QStringLiteral("z.wav")), Wav(QStringLiteral("b")));

    // A rescan closes an open rename.
    RenameTo(QStringLiteral("y.wav"));
    Doc().ScanDirectory();
    EXPECT_EQ(Edit(), nullptr);
    EXPECT_TRUE(List()->m_strRenamePath.isEmpty());
}

// Typing stops where the text would outgrow the edit; a name that is wider already, as a long
// one is when the rename opens, grows no more. Shorter is always possible.
TEST_F(FileListFilesTest, TheEditHoldsNoMoreThanItsWidth)
{
    const QString longName = QString(120, QLatin1Char('W')) + QStringLiteral(".wav");
    for (const QString& name : {QStringLiteral("a.wav"), longName})
        MakeFile(QStringLiteral("music/") + name, Wav(name));
    Doc().m_strDirectory = QStringLiteral("c:\\music");
    Doc().ScanDirectory();
    ASSERT_EQ(Doc().m_fileList, QStringList({"c:\\music\\a.wav", "c:\\music\\" + longName}));
    const QString typed(400, QLatin1Char('W'));
    const struct {
        const char* what;
        LONG entry;
        Qt::Key before;  // Key_unknown: the whole text is typed over
        QString kept;    // empty: as much as fits
    } cases[] = {
        {"a short name typed over", 0, Qt::Key_unknown, QString()},
        {"a long name typed over", 1, Qt::Key_unknown, QString()},
        {"typed at the end of a long name", 1, Qt::Key_End, longName},
        {"typed at the start of a long name", 1, Qt::Key_Home, longName},
        {"typed after one character less of a long name", 1, Qt::Key_Backspace, longName.chopped(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Doc().SetCurrent(c.entry);
        Focus(List());
        QTest::keyClick(List(), Qt::Key_F2);
        QLineEdit* edit = Edit();
        ASSERT_NE(edit, nullptr);
        if (c.entry == 1) {
            ASSERT_GT(edit->fontMetrics().horizontalAdvance(edit->text()), edit->width()) << "wider than the edit";
        }
        if (c.before == Qt::Key_unknown)
            edit->selectAll();
        else
            QTest::keyClick(edit, c.before);
        QTest::keyClicks(edit, typed);
        const QString kept = edit->text();
        if (c.kept.isEmpty()) {
            EXPECT_EQ(kept, typed.left(kept.size()));
            EXPECT_GT(kept.size(), 0);
            EXPECT_LT(kept.size(), typed.size());
            EXPECT_LE(edit->fontMetrics().horizontalAdvance(kept), edit->width());
        } else {
            EXPECT_EQ(kept, c.kept);
        }
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClick(edit, Qt::Key_Backspace);
        EXPECT_EQ(edit->text().size(), kept.size() - 1);
        QTest::keyClick(edit, Qt::Key_Escape);
        ASSERT_EQ(Edit(), nullptr);
    }
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(FileListFilesTest, RenameGoesToTheTreeWhenTheTreeHasTheFocus)
{
    Begin(0);
    auto* tree = dynamic_cast<CDirTree*>(Doc().FindDirectoryTree());
    ASSERT_NE(tree, nullptr);
    Focus(tree);
    List()->OnRename();
    EXPECT_EQ(Edit(), nullptr) << "the list opens no edit of its own";
    EXPECT_TRUE(List()->m_strRenamePath.isEmpty());
    ASSERT_NE(tree->GetTreeCtrl().GetEditControl(), nullptr) << "the tree's label edit opens";
    EXPECT_EQ(QApplication::focusWidget(), tree->GetTreeCtrl().GetEditControl());
}

TEST_F(FileListFilesTest, DeleteRemovesTheCurrentFileAndReadsTheDirectoryAgain)
{
    Begin(1);
    Doc().OnPlay();
    ASSERT_EQ(m_device.openSessions(), 1);

    // A folder that refuses: said, and the file plays on.
    const QString music = m_drive.path() + QStringLiteral("/music");
    const QFile::Permissions writable = QFile::permissions(music);
    {
        const testsupport::UnprivilegedFiles unprivileged(m_drive.path());
        ASSERT_TRUE(unprivileged.ok()) << unprivileged.why();
        ASSERT_TRUE(QFile::setPermissions(music, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                     QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        Frame()->RouteCommand(ID_POPUPFILE_DELETE);
        EXPECT_EQ(Message(), QStringLiteral("Tarvelo|Access to c:\\music\\b.wav was denied."));
        ASSERT_TRUE(QFile::setPermissions(music, writable));
    }
    EXPECT_EQ(m_device.openSessions(), 1) << "a failed delete stops nothing";
    EXPECT_EQ(ButtonCaption(), QStringLiteral("Pause"));
    EXPECT_EQ(OnDisk(), QStringList({"a.wav", "b.wav", "c.wav"}));
    EXPECT_EQ(Doc().m_nCurrent, 1);

    Frame()->RouteCommand(ID_POPUPFILE_DELETE);
    EXPECT_EQ(m_device.openSessions(), 0) << "the file that played is stopped";
    EXPECT_EQ(ButtonCaption(), QStringLiteral("Play"));
    EXPECT_EQ(OnDisk(), QStringList({"a.wav", "c.wav"}));
    EXPECT_EQ(Content(QStringLiteral("c.wav")), Wav(QStringLiteral("c")));
    EXPECT_EQ(Doc().m_fileList, QStringList({"c:\\music\\a.wav", "c:\\music\\c.wav"}));
    EXPECT_EQ(Doc().m_nCurrent, 0);

    // A file gone behind the list's back: said, and the list is not read again.
    ASSERT_TRUE(QFile::remove(Native(QStringLiteral("c.wav"))));
    Doc().SetCurrent(1);
    Frame()->RouteCommand(ID_POPUPFILE_DELETE);
    EXPECT_EQ(Message(), QStringLiteral("Tarvelo|c:\\music\\c.wav was not found."));
    EXPECT_EQ(Doc().m_fileList, QStringList({"c:\\music\\a.wav", "c:\\music\\c.wav"}));
    EXPECT_EQ(Doc().m_nCurrent, 1);

    // After a delete the list is the directory's, even when it came from picked files.
    Doc().m_fileList = QStringList{QStringLiteral("c:\\music\\a.wav")};
    Doc().m_nCurrent = 0;
    MakeFile(QStringLiteral("music/e.wav"), Wav(QStringLiteral("e")));
    Frame()->RouteCommand(ID_POPUPFILE_DELETE);
    EXPECT_EQ(Doc().m_fileList, QStringList({"c:\\music\\e.wav"}));

    // An empty list: nothing.
    Doc().m_strDirectory = QStringLiteral("c:\\empty");
    Doc().ScanDirectory();
    Frame()->RouteCommand(ID_POPUPFILE_DELETE);
    Frame()->RouteCommand(ID_POPUPFILE_RENAME);
    EXPECT_EQ(Edit(), nullptr);
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(OnDisk(), QStringList({"e.wav"}));
}

// Names that once listed as one entry, side by side: the list deletes and renames the very
// file each entry shows.
TEST_F(FileListFilesTest, LookAlikeNamesAreEachTheirOwnEntry)
{
    ASSERT_TRUE(QDir().mkpath(Native(QString())));
    const QByteArray dir = QFile::encodeName(Native(QString()));
    const QList<QByteArray> names{"a\\b.wav",
                                  "a\xEF\xBC\xBC"
                                  "b.wav",
                                  "a\xFF"
                                  "b.wav",
                                  "a\xFE"
                                  "b.wav"};
    const auto make = [&] {
        for (qsizetype i = 0; i < names.size(); ++i) {
            const int fd = ::open((dir + names[i]).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::write(fd, &"0123"[i], 1), 1);
            ::close(fd);
        }
    };
    const auto present = [&] {
        QByteArray which;
        for (qsizetype i = 0; i < names.size(); ++i)
            if (::access((dir + names[i]).constData(), F_OK) == 0)
                which += "0123"[i];
        return which;
    };
    // Qt's removal of the test's folder reads names as text and cannot find these.
    const auto cleanup = qScopeGuard([&] {
        for (const QByteArray& name : names)
            ::unlink((dir + name).constData());
    });
    make();
    Doc().m_strDirectory = QStringLiteral("c:\\music");
    for (qsizetype i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].toHex().constData());
        Doc().ScanDirectory();
        ASSERT_EQ(Doc().m_fileList.size(), names.size());
        const QString path = QStringLiteral("c:\\music\\") + tarvelo::sys::systemNameOf(names[i]);
        Doc().SetCurrent(LONG(Doc().m_fileList.indexOf(path)));
        ASSERT_GE(Doc().m_nCurrent, 0);
        QByteArray others = present();
        others.remove(others.indexOf("0123"[i]), 1);

        RenameTo(QStringLiteral("moved.wav"));
        QTest::keyClick(Edit(), Qt::Key_Return);
        EXPECT_EQ(present(), others);
        EXPECT_EQ(Content(QStringLiteral("moved.wav")), QByteArray(1, "0123"[i]));

        Frame()->RouteCommand(ID_POPUPFILE_DELETE);
        EXPECT_FALSE(QFile::exists(Native(QStringLiteral("moved.wav"))));
        EXPECT_EQ(present(), others);
        make();
    }
    EXPECT_TRUE(m_messages.empty());
}

}  // namespace
