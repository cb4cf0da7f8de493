// Printing the file list and previewing it: one page, drawn as the screen draws it.

#include "tests/support/started_player.h"

#include "res/resource_ids.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class FileListPrintTest : public StartedPlayer {
protected:
    // Prints the list without a dialog, with home as the home folder; what it said on stderr.
    std::string PrintWithHomeAt(const QString& home)
    {
        const ScopedEnv homeFolder("HOME", home.toUtf8().constData());
        Focus(List());
        testing::internal::CaptureStderr();
        EXPECT_TRUE(Frame()->RouteCommand(ID_FILE_PRINT_DIRECT));
        return testing::internal::GetCapturedStderr();
    }
};

QStringList pdfsIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A name as lstat sees it: its type, a link's text and a file's bytes.
QString entryAt(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("nothing");
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("link to ") + QFile::symLinkTarget(path);
    return QStringLiteral("file of ") + QString::fromLatin1(bytesOf(path));
}

// The page count a PDF's page tree declares.
int pageCountOf(const QByteArray& pdf)
{
    const QRegularExpression pages(QStringLiteral("/Type\\s*/Pages\\b[^>]*/Count\\s+(\\d+)"));
    const QRegularExpressionMatch match = pages.match(QString::fromLatin1(pdf));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

TEST_F(FileListPrintTest, ALongListPrintsOnePageAndLeavesTheScreensRowsAlone)
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a printer is installed: the print would go to it";
    ListFiles(1, 100);
    Doc().m_fileList = QStringList(400, Doc().m_fileList.front());
    List()->RedrawWindow();
    const LONG screenRow = List()->m_nRowHeight;
    const CSize screenContent = List()->GetTotalSize();

    QTemporaryDir home;
    const std::string said = PrintWithHomeAt(home.path());

    const QStringList pdfs = pdfsIn(home.path());
    ASSERT_EQ(pdfs.size(), 1);
    const QString path = QDir(home.path()).filePath(pdfs.front());
    EXPECT_EQ(said, "tarvelo: no printer is installed; the print was written to \"" + path.toStdString() + "\"\n");
    const QByteArray pdf = bytesOf(path);
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_EQ(pageCountOf(pdf), 1);
    EXPECT_EQ(List()->m_nRowHeight, screenRow) << "the page's rows are its own";
    EXPECT_EQ(List()->GetTotalSize(), screenContent);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(FileListPrintTest, APrintToAFileLeavesWhatIsAtTheFirstNameAndTakesTheNext)
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a printer is installed: the print would go to it";
    ListFiles(3, 100);
    QString first;
    {
        QTemporaryDir empty;
        PrintWithHomeAt(empty.path());
        const QStringList pdfs = pdfsIn(empty.path());
        ASSERT_EQ(pdfs.size(), 1);
        first = pdfs.front();
    }
    const QString next = first.chopped(4) + QStringLiteral(" (2).pdf");
    const struct {
        const char* name;
        const char* link;  // where the first name leads; null: a file of its own
    } cases[] = {
        {"a file", nullptr},
        {"a link to a file of ours", "ours.txt"},
        {"a link that leads nowhere", "nowhere.pdf"},
    };
    for (const auto& c : cases) {
        QTemporaryDir home;
        const QDir folder(home.path());
        for (const QString& name : {QStringLiteral("ours.txt"), first}) {
            if (name == first && c.link)
                continue;
            QFile ours(folder.filePath(name));
            ASSERT_TRUE(ours.open(QIODevice::WriteOnly) && ours.write("not a print") > 0);
        }
        if (c.link) {
            ASSERT_EQ(::symlink(c.link, QFile::encodeName(folder.filePath(first)).constData()), 0);
        }
        const QString before = entryAt(folder.filePath(first));
        const QByteArray oursBefore = bytesOf(folder.filePath(QStringLiteral("ours.txt")));

        const std::string said = PrintWithHomeAt(home.path());

        EXPECT_EQ(entryAt(folder.filePath(first)), before) << c.name;
        EXPECT_EQ(bytesOf(folder.filePath(QStringLiteral("ours.txt"))), oursBefore) << c.name;
        EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("nowhere.pdf")))) << c.name;
        EXPECT_TRUE(bytesOf(folder.filePath(next)).startsWith("%PDF-")) << c.name;
        EXPECT_EQ(said, "tarvelo: no printer is installed; the print was written to \"" +
                            folder.filePath(next).toStdString() + "\"\n")
            << c.name;
        EXPECT_TRUE(m_messages.empty()) << c.name;
    }
}

TEST_F(FileListPrintTest, PreviewShowsOnePage)
{
    ListFiles(3, 100);
    Focus(List());
    int pages = -1;
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (!preview)
            return;
        if (auto* widget = preview->findChild<QPrintPreviewWidget*>())
            pages = widget->pageCount();
        preview->reject();
    });
    EXPECT_TRUE(Frame()->RouteCommand(ID_FILE_PRINT_PREVIEW));
    EXPECT_EQ(pages, 1);
}

}  // namespace
