#include "platform/system/file_error.h"
#include "platform/system/file_ops.h"
#include "platform/system/file_search.h"
#include "platform/system/no_replace_rename.h"

#include "temp_drives.h"
#include "tests/support/other_file_system.h"
#include "tests/support/unprivileged.h"

#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tarvelo::sys;
using FE = FileException;

TEST(FileError, TableGivesBothViews)
{
    struct Case {
        int systemError;
        int errnoClass;
        int cause;
    };
    const Case cases[] = {
        {0, 0, FE::none},
        {ENOENT, ENOENT, FE::fileNotFound},
        {ENOTDIR, ENOENT, FE::badPath},
        {ENAMETOOLONG, ENOENT, FE::badPath},
        {EXDEV, EXDEV, FE::badPath},
        {EINVAL, EINVAL, FE::badPath},
        {EACCES, EACCES, FE::accessDenied},
        {EPERM, EACCES, FE::accessDenied},
        {EROFS, EACCES, FE::accessDenied},
        {EISDIR, EACCES, FE::accessDenied},
        {EEXIST, EEXIST, FE::accessDenied},
        {ENOTEMPTY, ENOTEMPTY, FE::accessDenied},
        {EBUSY, EACCES, FE::sharingViolation},
        {ENOLCK, EACCES, FE::lockViolation},
        {EIO, EACCES, FE::hardIO},
        {ENOMEDIUM, EACCES, FE::hardIO},
        {EMFILE, EMFILE, FE::tooManyOpenFiles},
        {ENOSPC, ENOSPC, FE::diskFull},
        {EDQUOT, ENOSPC, FE::diskFull},
        {EBADF, EBADF, FE::invalidFile},
        {ESPIPE, EINVAL, FE::badSeek},
        {EPROTO, EINVAL, FE::genericException},  // no class of its own
    };
    for (const Case& c : cases) {
        const FileResult r = FileResult::fromErrno(c.systemError);
        EXPECT_EQ(r.systemError, c.systemError);
        EXPECT_EQ(r.errnoValue, c.errnoClass) << c.systemError;
        EXPECT_EQ(r.cause, c.cause) << c.systemError;
        EXPECT_EQ(r.ok(), c.systemError == 0);
    }
}

class FileOpsTest : public TempDriveTest {};

TEST_F(FileOpsTest, RenameNeverReplacesAnExistingFile)
{
    writeFile(QStringLiteral("a.wav"), "first");
    writeFile(QStringLiteral("b.wav"), "second");
    const FileResult r = renameEntry(QStringLiteral("t:\\a.wav"), QStringLiteral("t:\\b.wav"));
    EXPECT_EQ(r.systemError, EEXIST);
    EXPECT_EQ(r.errnoValue, EEXIST);
    EXPECT_EQ(r.cause, FE::accessDenied);
    EXPECT_EQ(readFile(QStringLiteral("a.wav")), QByteArray("first"));
    EXPECT_EQ(readFile(QStringLiteral("b.wav")), QByteArray("second"));
}

// Every strategy a file system may leave us with keeps the same promise.
TEST_F(FileOpsTest, EachRenameStrategyRefusesToReplace)
{
    using Strategy = int (*)(const char*, const char*);
    const std::pair<const char*, Strategy> strategies[] = {
        {"renameat2", renameNoReplace}, {"link", renameByLink}, {"check", renameAfterCheck}};
    for (const auto& [label, rename] : strategies) {
        writeFile(QStringLiteral("old"), "old");
        writeFile(QStringLiteral("taken"), "taken");
        makeDir(QStringLiteral("dir"));
        makeDir(QStringLiteral("otherdir"));
        const QByteArray o = QFile::encodeName(native("old"));
        const QByteArray t = QFile::encodeName(native("taken"));
        const QByteArray n = QFile::encodeName(native("new"));
        const QByteArray d = QFile::encodeName(native("dir"));
        const QByteArray od = QFile::encodeName(native("otherdir"));

        EXPECT_EQ(rename(o.constData(), t.constData()), EEXIST) << label;
        EXPECT_EQ(readFile(QStringLiteral("old")), QByteArray("old")) << label;
        EXPECT_EQ(readFile(QStringLiteral("taken")), QByteArray("taken")) << label;
        EXPECT_EQ(rename(d.constData(), od.constData()), EEXIST) << label;

        EXPECT_EQ(rename(o.constData(), n.constData()), 0) << label;
        EXPECT_FALSE(QFile::exists(native("old"))) << label;
        EXPECT_EQ(readFile(QStringLiteral("new")), QByteArray("old")) << label;
        EXPECT_EQ(rename(d.constData(), QFile::encodeName(native("moved")).constData()), 0) << label;
        EXPECT_TRUE(QFileInfo(native("moved")).isDir()) << label;
        EXPECT_EQ(rename(o.constData(), n.constData()), ENOENT) << label;

        for (const char* name : {"new", "taken"})
            QFile::remove(native(QString::fromUtf8(name)));
        for (const char* name : {"moved", "otherdir"})
            QDir(native(QString::fromUtf8(name))).removeRecursively();
    }
}

// Where a file system lacks RENAME_NOREPLACE a directory claims its new name with an empty
// directory: nothing at that name, empty or not, is ever replaced, and a failed move leaves
// no claim behind.
TEST_F(FileOpsTest, TheDirectoryFallbackClaimsTheNameAndNeverReplaces)
{
    struct Case {
        const char* name;
        const char* to;
        int error;
    };
    const Case cases[] = {
        {"onto an empty directory", "empty", EEXIST},
        {"onto a directory that holds a file", "full", EEXIST},
        {"onto a file", "file", EEXIST},
        {"into itself", "source/inner/moved", EINVAL},
        {"where no parent is", "nodir/moved", ENOENT},
        {"to a free name", "moved", 0},
    };
    for (const Case& c : cases) {
        makeDir(QStringLiteral("source/inner"));
        writeFile(QStringLiteral("source/keep.wav"), "keep");
        makeDir(QStringLiteral("empty"));
        makeDir(QStringLiteral("full"));
        writeFile(QStringLiteral("full/other.wav"), "other");
        writeFile(QStringLiteral("file"), "file");
        const QString to = QString::fromUtf8(c.to);

        EXPECT_EQ(
            renameOverClaim(QFile::encodeName(native("source")).constData(), QFile::encodeName(native(to)).constData()),
            c.error)
            << c.name;
        const QString moved = c.error == 0 ? to : QStringLiteral("source");
        EXPECT_EQ(readFile(moved + QStringLiteral("/keep.wav")), QByteArray("keep")) << c.name;
        EXPECT_TRUE(QFileInfo(native(moved + QStringLiteral("/inner"))).isDir()) << c.name;
        EXPECT_EQ(readFile(QStringLiteral("full/other.wav")), QByteArray("other")) << c.name;
        EXPECT_EQ(readFile(QStringLiteral("file")), QByteArray("file")) << c.name;
        EXPECT_TRUE(QDir(native(QStringLiteral("empty"))).isEmpty()) << c.name;
        EXPECT_FALSE(QFileInfo::exists(native(QStringLiteral("source/inner/moved")))) << c.name << ": no claim is left";

        for (const char* name : {"source", "moved", "empty", "full"})
            QDir(native(QString::fromUtf8(name))).removeRecursively();
        QFile::remove(native(QStringLiteral("file")));
    }
    EXPECT_EQ(
        renameOverClaim(QFile::encodeName(native("gone")).constData(), QFile::encodeName(native("x")).constData()),
        ENOENT);
}

// A move to another file system fails, whatever way the rename takes, and copies nothing.
TEST_F(FileOpsTest, AMoveToAnotherFileSystemFailsAndChangesNeitherSide)
{
    const testsupport::OtherFileSystem other(m_dir.path());
    if (!other.isValid())
        GTEST_SKIP() << "no second file system here: " << other.whyNot();
    const ScopedDrives drives("t=" + QFile::encodeName(m_dir.path()) + ";u=" + QFile::encodeName(other.path()));
    makeDir(QStringLiteral("Album"));
    writeFile(QStringLiteral("Album/a.wav"), "a");

    const FileResult r = renameEntry(QStringLiteral("t:\\Album"), QStringLiteral("u:\\Album"));
    EXPECT_EQ(r.systemError, EXDEV);
    EXPECT_EQ(r.errnoValue, EXDEV);
    const QByteArray from = QFile::encodeName(native("Album"));
    const QByteArray to = QFile::encodeName(other.path() + QStringLiteral("/Album"));
    EXPECT_EQ(renameOverClaim(from.constData(), to.constData()), EXDEV);
    EXPECT_EQ(readFile(QStringLiteral("Album/a.wav")), QByteArray("a"));
    EXPECT_TRUE(QDir(other.path()).isEmpty()) << "nothing was made on the other side";
}

TEST_F(FileOpsTest, AnEntryRenamedToItsOwnPathStaysAsItIs)
{
    makeDir(QStringLiteral("d"));
    writeFile(QStringLiteral("d/x.wav"), "x");
    EXPECT_TRUE(renameEntry(QStringLiteral("t:\\d"), QStringLiteral("t:\\d")).ok());
    EXPECT_EQ(readFile(QStringLiteral("d/x.wav")), QByteArray("x"));
    EXPECT_EQ(renameEntry(QStringLiteral("t:\\gone"), QStringLiteral("t:\\gone")).errnoValue, ENOENT);
}

TEST_F(FileOpsTest, RenameAndMoveDirectories)
{
    makeDir(QStringLiteral("Music/Album"));
    writeFile(QStringLiteral("Music/Album/x.wav"), "x");
    makeDir(QStringLiteral("Other"));

    EXPECT_TRUE(renameEntry(QStringLiteral("t:\\Music\\Album"), QStringLiteral("t:\\Music\\album")).ok());
    EXPECT_TRUE(renameEntry(QStringLiteral("t:\\Music\\album"), QStringLiteral("t:\\Other\\album")).ok());
    EXPECT_EQ(readFile(QStringLiteral("Other/album/x.wav")), QByteArray("x"));

    struct Case {
        const char* from;
        const char* to;
        int errnoValue;
        int cause;
    };
    const Case cases[] = {
        {"t:\\Music", "t:\\Other", EEXIST, FE::accessDenied},
        {"t:\\gone", "t:\\x", ENOENT, FE::fileNotFound},
        {"t:\\nodir\\gone", "t:\\x", ENOENT, FE::badPath},
        {"t:\\Music", "t:\\nodir\\Music", ENOENT, FE::badPath},
        {"t:\\Other", "t:\\Other\\album\\inside", EINVAL, FE::badPath},  // into itself
        {"t:\\Music", "t:\\..\\Music", EINVAL, FE::badPath},
        {"t:\\Music", "q:\\Music", ENOENT, FE::badPath},  // unmapped drive
        {"t:\\Music", "t:\\   ", EINVAL, FE::badPath},    // only blanks
        {"t:\\Music", "t:\\Other\\ \t", EINVAL, FE::badPath},
    };
    for (const Case& c : cases) {
        const FileResult r = renameEntry(QString::fromUtf8(c.from), QString::fromUtf8(c.to));
        EXPECT_EQ(r.errnoValue, c.errnoValue) << c.from << " -> " << c.to;
        EXPECT_EQ(r.cause, c.cause) << c.from << " -> " << c.to;
    }
    EXPECT_TRUE(QFileInfo(native("Music")).isDir());
    EXPECT_TRUE(QFileInfo(native("Other/album")).isDir());
}

TEST_F(FileOpsTest, MakeAndRemoveDirectories)
{
    EXPECT_TRUE(makeDirectory(QStringLiteral("t:\\New Folder")).ok());
    EXPECT_TRUE(QFileInfo(native("New Folder")).isDir());
    makeDir(QStringLiteral("full"));
    writeFile(QStringLiteral("full/keep.wav"), "keep");

    struct Case {
        FileResult (*op)(const QString&);
        const char* path;
        int errnoValue;
    };
    const Case cases[] = {
        {makeDirectory, "t:\\New Folder", EEXIST},
        {makeDirectory, "t:\\nodir\\x", ENOENT},
        {removeDirectory, "t:\\full", ENOTEMPTY},
        {removeDirectory, "t:\\gone", ENOENT},
        {removeDirectory, "t:\\full\\keep.wav", ENOENT},  // not a directory: not on the way
        {makeDirectory, "t:\\  ", EINVAL},                // only blanks
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.op(QString::fromUtf8(c.path)).errnoValue, c.errnoValue) << c.path;
    EXPECT_EQ(readFile(QStringLiteral("full/keep.wav")), QByteArray("keep"));

    EXPECT_TRUE(removeDirectory(QStringLiteral("t:\\New Folder")).ok());
    EXPECT_FALSE(QFileInfo::exists(native("New Folder")));
}

// At the file system's limits: a name of 255 bytes is a name, one more is too long; a blank
// name that another program made still works; a path over the system's limit cannot be
// searched, and the search says why.
TEST_F(FileOpsTest, NamesAndPathsAtTheSystemsLimits)
{
    makeDir(QStringLiteral("d"));
    const QString longest = QStringLiteral("t:\\d\\") + QString(255, QLatin1Char('n'));
    const QString tooLong = longest + QLatin1Char('n');
    EXPECT_TRUE(makeDirectory(longest).ok());
    EXPECT_TRUE(renameEntry(longest, longest.chopped(1) + QLatin1Char('m')).ok());
    for (const FileResult& r : {makeDirectory(tooLong), renameEntry(QStringLiteral("t:\\d"), tooLong)}) {
        EXPECT_EQ(r.systemError, ENAMETOOLONG);
        EXPECT_EQ(r.cause, FE::badPath);
    }

    makeDir(QStringLiteral("  "));
    EXPECT_TRUE(fileStatus(QStringLiteral("t:\\  ")).isDirectory);
    EXPECT_TRUE(renameEntry(QStringLiteral("t:\\  "), QStringLiteral("t:\\named")).ok());

    QString deep = QStringLiteral("t:\\d");
    const QString wide(250, QLatin1Char('w'));
    int fd = ::open(QFile::encodeName(native("d")).constData(), O_RDONLY | O_DIRECTORY);
    for (qsizetype length = native("d").size(); length < PATH_MAX; length += wide.size() + 1) {
        ASSERT_EQ(::mkdirat(fd, QFile::encodeName(wide).constData(), 0777), 0);
        const int next = ::openat(fd, QFile::encodeName(wide).constData(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        ASSERT_GE(fd = next, 0);
        deep += QLatin1Char('\\') + wide;
    }
    ::close(fd);
    FileResult failure;
    EXPECT_FALSE(findFiles(deep + QStringLiteral("\\*"), SearchEntries::All, &failure).has_value());
    EXPECT_EQ(failure.systemError, ENAMETOOLONG);
    const auto above = findFiles(deep.left(deep.lastIndexOf(QLatin1Char('\\'))) + QStringLiteral("\\*"),
                                 SearchEntries::DirectoriesOnly, &failure);
    ASSERT_TRUE(above.has_value());
    EXPECT_TRUE(failure.ok());
    EXPECT_EQ(above->last().name, wide);
}

TEST_F(FileOpsTest, AccessRefusalsAreAccessDenied)
{
    makeDir(QStringLiteral("locked/inner"));
    writeFile(QStringLiteral("locked/file.wav"), "x");
    std::string why;
    const std::optional<std::vector<int>> results = testsupport::runUnprivileged(
        m_dir.path(),
        [this] {
            std::vector<int> out;
            if (!QFile::setPermissions(native("locked"), QFile::ReadOwner | QFile::ExeOwner))
                return out;
            for (const FileResult& r :
                 {removeFile(QStringLiteral("t:\\locked\\file.wav")), makeDirectory(QStringLiteral("t:\\locked\\new")),
                  removeDirectory(QStringLiteral("t:\\locked\\inner"))}) {
                out.push_back(r.errnoValue);
                out.push_back(r.cause);
            }
            return out;
        },
        &why);
    ASSERT_TRUE(results) << why;
    EXPECT_EQ(*results,
              (std::vector<int>{EACCES, FE::accessDenied, EACCES, FE::accessDenied, EACCES, FE::accessDenied}));
    QFile::setPermissions(native("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(readFile(QStringLiteral("locked/file.wav")), QByteArray("x"));
    EXPECT_TRUE(QFileInfo(native("locked/inner")).isDir());
    EXPECT_FALSE(QFileInfo::exists(native("locked/new")));
}

TEST_F(FileOpsTest, RemoveFileAndStatus)
{
    writeFile(QStringLiteral("a.wav"), "12345");
    makeDir(QStringLiteral("d"));

    const FileStatus file = fileStatus(QStringLiteral("t:\\a.wav"));
    EXPECT_TRUE(file.exists);
    EXPECT_FALSE(file.isDirectory);
    EXPECT_EQ(file.size, 5u);
    EXPECT_EQ(file.modified, QFileInfo(native("a.wav")).lastModified());
    const FileStatus dir = fileStatus(QStringLiteral("t:\\d"));
    EXPECT_TRUE(dir.exists);
    EXPECT_TRUE(dir.isDirectory);
    EXPECT_TRUE(fileStatus(QStringLiteral("t:")).isDirectory);
    const FileStatus missing = fileStatus(QStringLiteral("t:\\none"));
    EXPECT_FALSE(missing.exists);
    EXPECT_EQ(missing.error.cause, FE::fileNotFound);

    const FileResult onDir = removeFile(QStringLiteral("t:\\d"));
    EXPECT_EQ(onDir.errnoValue, EACCES);
    EXPECT_EQ(onDir.cause, FE::accessDenied);
    EXPECT_TRUE(QFileInfo(native("d")).isDir());

    EXPECT_TRUE(removeFile(QStringLiteral("t:\\a.wav")).ok());
    EXPECT_FALSE(QFile::exists(native("a.wav")));
    EXPECT_EQ(removeFile(QStringLiteral("t:\\a.wav")).cause, FE::fileNotFound);
    EXPECT_EQ(removeFile(QStringLiteral("t:\\nodir\\a.wav")).cause, FE::badPath);
}
