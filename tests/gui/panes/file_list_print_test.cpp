// Printing the file list and previewing it: one page, drawn as the screen draws it.

#include "tests/gui/panes/panes_fixture.h"

#include "res/resource.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTimer>

namespace {

class FileListPrintTest : public PanesFixture {};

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
    ASSERT_TRUE(StartPlayer());
    ListFiles(1, 100);
    Doc()->m_fileList = QStringList(400, Doc()->m_fileList.front());
    List()->RedrawWindow();
    const LONG screenRow = List()->m_nRowHeight;
    const CSize screenContent = List()->GetTotalSize();

    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    Focus(List());
    EXPECT_TRUE(Frame()->RouteCommand(ID_FILE_PRINT_DIRECT));
    qputenv("HOME", oldHome);

    const QStringList pdfs = QDir(home.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    ASSERT_EQ(pdfs.size(), 1);
    QFile file(QDir(home.path()).filePath(pdfs.front()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_EQ(pageCountOf(pdf), 1);
    EXPECT_EQ(List()->m_nRowHeight, screenRow) << "the page's rows are its own";
    EXPECT_EQ(List()->GetTotalSize(), screenContent);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(FileListPrintTest, PreviewShowsOnePage)
{
    ASSERT_TRUE(StartPlayer());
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
