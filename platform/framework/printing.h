#pragma once
// What a view's printing knows about the job: the printer, the page, and whether it is a
// preview or a print without the dialog.

#include "wintypes.h"

#include <QFile>
#include <QRect>
#include <QString>

#include <memory>

class QPrinter;

class CPrintInfo {
public:
    QPrinter* m_pPrinter = nullptr;
    BOOL m_bPreview = FALSE;
    BOOL m_bDirect = FALSE;  // the default printer, no dialog
    UINT m_nCurPage = 1;
    QRect m_rectDraw;  // the printable area of the page, in device pixels
    // Where a print to a file goes, made new for it (null: the printer prints).
    std::unique_ptr<QFile> m_pOutputFile;

    void SetMinPage(UINT page) { m_nMinPage = page; }
    void SetMaxPage(UINT page) { m_nMaxPage = page; }
    UINT GetMinPage() const { return m_nMinPage; }
    // One page until the view sets a count.
    UINT GetMaxPage() const { return m_nMaxPage; }

private:
    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 1;
};

// The printer and page settings the application's prints share: Print Setup changes them,
// Print and Print Preview use them.
QPrinter& applicationPrinter();

// The printer a print without a dialog goes to (empty: the default printer).
void setDirectPrintTarget(const QString& printerName);

// Where a print without a dialog goes when no printer is installed: a new PDF file in the user's
// documents folder, named after the document ("name.pdf", else "name (2).pdf", ...). A name that
// is taken, by a file or by a link (even one that leads nowhere), is left as it is. Null, with a
// line on stderr, when no file can be made.
std::unique_ptr<QFile> createPrintToFileFallback(const QString& documentTitle);
