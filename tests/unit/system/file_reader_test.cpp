#include "platform/system/file_reader.h"

#include "temp_drives.h"

#include <sys/stat.h>

using namespace tarvelo::sys;

class FileReaderTest : public TempDriveTest {};

TEST_F(FileReaderTest, ReadsAtOffsetsIntoTheCallersBuffer)
{
    QByteArray content(100000, '\0');
    for (int i = 0; i < content.size(); ++i)
        content[i] = char(i * 7);
    writeFile(QStringLiteral("a.wav"), content);

    FileReader reader;
    ASSERT_TRUE(reader.open(QStringLiteral("t:\\a.wav")));
    EXPECT_EQ(reader.size(), 100000u);

    struct Case {
        std::uint64_t offset;
        std::size_t n;
        std::size_t expected;
    };
    const Case cases[] = {{0, 100000, 100000}, {44, 16, 16}, {99990, 100, 10}, {100000, 5, 0}, {200000, 5, 0}};
    for (const Case& c : cases) {
        QByteArray buffer(int(c.n), '\x55');
        ASSERT_EQ(reader.readAt(c.offset, buffer.data(), c.n), c.expected) << c.offset;
        EXPECT_EQ(buffer.left(int(c.expected)), content.mid(qsizetype(c.offset), qsizetype(c.expected)));
        EXPECT_EQ(buffer.mid(int(c.expected)), QByteArray(int(c.n - c.expected), '\x55'));  // untouched
    }
    reader.close();
    EXPECT_FALSE(reader.isOpen());
    EXPECT_EQ(reader.size(), 0u);
}

TEST_F(FileReaderTest, RefusesWhatIsNoReadableRegularFile)
{
    makeDir(QStringLiteral("dir.wav"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(native("pipe.wav")).constData(), 0600), 0);
    for (const char* path : {"t:\\missing.wav", "t:\\dir.wav", "t:\\pipe.wav", "q:\\a.wav", "t:\\..\\a.wav", ""}) {
        FileReader reader;
        EXPECT_FALSE(reader.open(QString::fromUtf8(path))) << path;  // the FIFO must not block
        EXPECT_FALSE(reader.isOpen());
        char byte = 0;
        EXPECT_EQ(reader.readAt(0, &byte, 1), 0u);
    }
}

TEST_F(FileReaderTest, EmptyFileAndReopening)
{
    writeFile(QStringLiteral("empty.wav"), "");
    writeFile(QStringLiteral("b.wav"), "abc");
    FileReader reader;
    ASSERT_TRUE(reader.open(QStringLiteral("t:\\empty.wav")));
    EXPECT_EQ(reader.size(), 0u);
    ASSERT_TRUE(reader.open(QStringLiteral("t:\\b.wav")));
    EXPECT_EQ(reader.size(), 3u);
    char buffer[3] = {};
    EXPECT_EQ(reader.readAt(0, buffer, 3), 3u);
    EXPECT_EQ(QByteArray(buffer, 3), QByteArray("abc"));
    EXPECT_FALSE(reader.open(QStringLiteral("t:\\missing.wav")));
    EXPECT_FALSE(reader.isOpen());
}
