#include "platform/system/whole_file_write.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/stat.h>

using tarvelo::sys::replaceFileWhole;
using tarvelo::sys::WriteFailure;

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

}  // namespace

// Whatever the outcome, the folder holds the old file or the new one and nothing beside it.
TEST(WholeFileWrite, ReplacesTheFileOrLeavesItAsItWas)
{
    const struct {
        const char* name;
        bool oldFile;       // a file of mode 0600 is there first
        bool checkAccepts;  // what the check before the rename says
        const char* step;   // the failing step, or null
        int error;
    } cases[] = {
        {"a new file", false, true, nullptr, 0},
        {"a file replaced, its mode kept", true, true, nullptr, 0},
        {"a check that refuses what was written", true, false, "check", EIO},
        {"a folder that is not there", false, true, "create", ENOENT},
    };
    for (const auto& c : cases) {
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const bool folderThere = std::strcmp(c.name, "a folder that is not there") != 0;
        const QString folder = home.path() + QStringLiteral("/settings");
        if (folderThere) {
            ASSERT_TRUE(QDir().mkpath(folder));
        }
        const QString target = folder + QStringLiteral("/file.ini");
        if (c.oldFile) {
            QFile old(target);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old\n") == 4);
            old.close();
            ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0600), 0);
        }
        QString checked;
        const std::optional<WriteFailure> failure =
            replaceFileWhole(target, "new contents\n", [&](const QString& written) {
                checked = QString::fromLatin1(bytesOf(written));
                return c.checkAccepts;
            });
        if (!c.step) {
            EXPECT_FALSE(failure) << c.name << ": " << failure->step << ", " << std::strerror(failure->error);
            EXPECT_EQ(checked, QStringLiteral("new contents\n")) << c.name << ": the check sees the whole new file";
            EXPECT_EQ(bytesOf(target), QByteArray("new contents\n")) << c.name;
            if (c.oldFile) {
                EXPECT_EQ(modeOf(target), mode_t(0600)) << c.name;
            }
        } else {
            ASSERT_TRUE(failure) << c.name;
            EXPECT_STREQ(failure->step, c.step) << c.name;
            EXPECT_EQ(failure->error, c.error) << c.name;
            EXPECT_EQ(bytesOf(target), c.oldFile ? QByteArray("old\n") : QByteArray("<none>")) << c.name;
        }
        const QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        EXPECT_EQ(left, (c.oldFile || !c.step) ? QStringList{QStringLiteral("file.ini")} : QStringList{}) << c.name;
    }
}
