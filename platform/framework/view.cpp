// The view's services beside its widget: its place in its document, drawing, capture,
// window timers and printing.

#include "platform/framework/view.h"

#include "platform/framework/dc.h"
#include "platform/framework/document.h"
#include "platform/framework/messagebox.h"
#include "platform/framework/printing.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <optional>

CView::~CView()
{
    for (auto& entry : m_timers)
        delete entry.second;
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

void CView::RedrawWindow()
{
    // A hidden widget cannot paint now; it paints when it is shown.
    for (QWidget* widget : {GetWidget(), GetPaintSurface()}) {
        if (!widget)
            continue;
        if (widget->isVisible())
            widget->repaint();
        else
            widget->update();
    }
}

void CView::Invalidate()
{
    if (QWidget* surface = GetPaintSurface())
        surface->update();
}

void CView::ClientToScreen(CPoint& point)
{
    if (QWidget* client = GetPaintSurface()) {
        const QPoint screen = client->mapToGlobal(QPoint(point.x, point.y));
        point = CPoint{screen.x(), screen.y()};
    }
}

void CView::ClientToScreen(CPoint* point)
{
    ClientToScreen(*point);
}

void CView::ClientToScreen(CRect* rect)
{
    CPoint topLeft = rect->TopLeft();
    CPoint bottomRight = rect->BottomRight();
    ClientToScreen(&topLeft);
    ClientToScreen(&bottomRight);
    *rect = CRect{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

void CView::SetCapture()
{
    GetPaintSurface()->grabMouse();
}

void CView::ReleaseCapture()
{
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
}

int CView::MessageBox(const QString& text, const QString& caption, UINT type)
{
    return ::MessageBox(GetWidget(), text, caption.isEmpty() ? QStringLiteral("Error") : caption, type);
}

UINT CView::SetTimer(UINT id, UINT elapseMs)
{
    if (id == 0)
        return 0;
    QTimer*& timer = m_timers[id];
    if (!timer) {
        timer = new QTimer;
        QTimer::connect(timer, &QTimer::timeout, [this, id] { OnTimer(id); });
    }
    timer->start(int(elapseMs));
    return id;
}

BOOL CView::KillTimer(UINT id)
{
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return FALSE;
    delete it->second;
    m_timers.erase(it);
    return TRUE;
}

namespace {

QString& directPrintTarget()
{
    static QString name;
    return name;
}

}  // namespace

void setDirectPrintTarget(const QString& printerName)
{
    directPrintTarget() = printerName;
}

BOOL CView::OnPreparePrinting(CPrintInfo* pInfo)
{
    return DoPreparePrinting(pInfo);
}

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo)
{
    if (!pInfo || !pInfo->m_pPrinter)
        return FALSE;
    QPrinter& printer = *pInfo->m_pPrinter;
    if (pInfo->m_bPreview)
        return TRUE;
    if (pInfo->m_bDirect) {
        const QPrinterInfo named = QPrinterInfo::printerInfo(directPrintTarget());
        if (!named.isNull()) {
            printer.setPrinterName(named.printerName());
        } else if (!directPrintTarget().isEmpty()) {
            AfxMessageBox(QStringLiteral("The printer \"%1\" is not installed.").arg(directPrintTarget()));
            return FALSE;
        } else if (QPrinterInfo::defaultPrinter().isNull()) {
            const QString title = GetDocument() ? GetDocument()->GetTitle() : QString();
            pInfo->m_pOutputFile = createPrintToFileFallback(title);
            if (!pInfo->m_pOutputFile)
                return FALSE;
            // The pages are laid out as on any PDF printer; they go to the file made for them.
            printer.setOutputFormat(QPrinter::PdfFormat);
        }
        return TRUE;
    }
    // Without a printer the dialog offers printing to a PDF file.
    QPrintDialog dialog(&printer, GetWidget());
    return dialog.exec() == QDialog::Accepted ? TRUE : FALSE;
}

void CView::OnPrint(CDC* pDC, CPrintInfo*)
{
    OnDraw(pDC);
}

namespace {

// False when the pages could not be begun.
bool printPages(CView& view, CPrintInfo& info)
{
    QPrinter& printer = *info.m_pPrinter;
    // A print to a file is written through the file made for it: the printer would open the
    // file again by its name, and follow whatever link had been put there since.
    std::optional<QPdfWriter> toFile;
    if (info.m_pOutputFile) {
        toFile.emplace(info.m_pOutputFile.get());
        toFile->setResolution(printer.resolution());
        toFile->setPageLayout(printer.pageLayout());
    }
    QPagedPaintDevice& device = toFile ? static_cast<QPagedPaintDevice&>(*toFile) : printer;
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    CDC dc(&painter, true);
    info.m_rectDraw = QRect(QPoint(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
    view.OnBeginPrinting(&dc, &info);
    for (UINT page = info.GetMinPage(); page <= info.GetMaxPage(); ++page) {
        if (page != info.GetMinPage())
            device.newPage();
        info.m_nCurPage = page;
        view.OnPrint(&dc, &info);
    }
    view.OnEndPrinting(&dc, &info);
    return painter.end();
}

void say(const QString& line)
{
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
}

void reportPrintToFile(QFile& file, bool printed)
{
    if (printed && file.flush() && file.error() == QFileDevice::NoError)
        say(QStringLiteral("tarvelo: no printer is installed; the print was written to \"%1\"").arg(file.fileName()));
    else
        say(QStringLiteral("tarvelo: no printer is installed, and writing the print to \"%1\" failed (%2)")
                .arg(file.fileName(), file.errorString()));
}

void runPrint(CView& view, BOOL direct)
{
    // A print without the dialog may be turned to a PDF file; that must not stick to the
    // shared printer, so it prints on a printer of its own with the shared page settings.
    QPrinter ownPrinter(QPrinter::HighResolution);
    ownPrinter.setPageLayout(applicationPrinter().pageLayout());
    CPrintInfo info;
    info.m_pPrinter = direct ? &ownPrinter : &applicationPrinter();
    info.m_bDirect = direct;
    if (!view.OnPreparePrinting(&info))
        return;
    const bool printed = printPages(view, info);
    if (info.m_pOutputFile)
        reportPrintToFile(*info.m_pOutputFile, printed);
}

}  // namespace

void CView::OnFilePrint()
{
    runPrint(*this, FALSE);
}

void CView::OnFilePrintDirect()
{
    runPrint(*this, TRUE);
}

void CView::OnFilePrintPreview()
{
    QPrinter& printer = applicationPrinter();
    CPrintInfo info;
    info.m_pPrinter = &printer;
    info.m_bPreview = TRUE;
    if (!OnPreparePrinting(&info))
        return;
    QPrintPreviewDialog preview(&printer, GetWidget());
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, [this, &info](QPrinter* target) {
        info.m_pPrinter = target;
        printPages(*this, info);
    });
    preview.exec();
}

QPrinter& applicationPrinter()
{
    // Made at the first print and kept for the process: a printer destroyed after the
    // application object would outlive its print plugin.
    static QPrinter* printer = new QPrinter(QPrinter::HighResolution);
    return *printer;
}

std::unique_ptr<QFile> createPrintToFileFallback(const QString& documentTitle)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    QString base = QFileInfo(documentTitle).completeBaseName();
    if (base.isEmpty())
        base = QStringLiteral("Untitled");
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? base + QStringLiteral(".pdf") : QStringLiteral("%1 (%2).pdf").arg(base).arg(n);
        // Only a file made new here is opened (O_CREAT|O_EXCL, which follows no link): whatever
        // is at a taken name stays as it is.
        auto file = std::make_unique<QFile>(QDir(folder).filePath(name));
        if (file->open(QIODevice::NewOnly))
            return file;
        const QFileInfo taken(file->fileName());
        if (!taken.exists() && !taken.isSymLink()) {
            say(QStringLiteral("tarvelo: no printer is installed, and no PDF file could be made in \"%1\" (%2)")
                    .arg(folder, file->errorString()));
            return nullptr;
        }
    }
}
