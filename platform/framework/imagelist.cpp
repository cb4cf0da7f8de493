#include "platform/framework/imagelist.h"

#include "platform/framework/document.h"
#include "platform/framework/resource_set.h"

#include <QLabel>
#include <QPointer>

#include <memory>

namespace {

QColor colorOf(COLORREF color)
{
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

QPixmap masked(QImage image, COLORREF mask)
{
    image = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb transparent = colorOf(mask).rgb();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] | 0xFF000000u) == transparent)
                line[x] = 0;
    }
    return QPixmap::fromImage(image);
}

// The drag image on the screen: a window of its own that the mouse passes through.
struct Drag {
    QPixmap image;
    QPoint hotSpot;
    QPointer<QWidget> lock;  // the client area the points are in
    std::unique_ptr<QLabel> window;

    void showAt(QPoint client)
    {
        if (!lock || !window)
            return;
        window->move(lock->mapToGlobal(client) - hotSpot);
        window->show();
    }
};

std::unique_ptr<Drag>& drag()
{
    static std::unique_ptr<Drag> current;
    return current;
}

}  // namespace

BOOL CImageList::Create(UINT nBitmapID, int cx, int, COLORREF crMask)
{
    const QImage strip = resource_set::loadBitmap(nBitmapID);
    if (strip.isNull() || cx <= 0)
        return FALSE;
    m_size = CSize{cx, strip.height()};
    m_images.clear();
    for (int x = 0; x + cx <= strip.width(); x += cx)
        m_images.push_back(masked(strip.copy(x, 0, cx, strip.height()), crMask));
    return TRUE;
}

BOOL CImageList::Create(int cx, int cy)
{
    m_size = CSize{cx, cy};
    m_images.clear();
    return TRUE;
}

int CImageList::Add(const QPixmap& image)
{
    m_images.push_back(image);
    return int(m_images.size()) - 1;
}

QPixmap CImageList::GetImage(int index) const
{
    return index >= 0 && index < GetImageCount() ? m_images[size_t(index)] : QPixmap();
}

BOOL CImageList::BeginDrag(int nImage, CPoint ptHotSpot)
{
    const QPixmap image = GetImage(nImage);
    if (image.isNull())
        return FALSE;
    auto state = std::make_unique<Drag>();
    state->image = image;
    state->hotSpot = QPoint(ptHotSpot.x, ptHotSpot.y);
    state->window = std::make_unique<QLabel>();
    QLabel& window = *state->window;
    window.setObjectName(QStringLiteral("dragImage"));
    window.setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                          Qt::WindowDoesNotAcceptFocus);
    window.setAttribute(Qt::WA_ShowWithoutActivating);
    window.setAttribute(Qt::WA_TransparentForMouseEvents);
    window.setPixmap(image);
    window.resize(image.size());
    drag() = std::move(state);
    return TRUE;
}

BOOL CImageList::DragEnter(CView* pWndLock, CPoint point)
{
    if (!drag() || !pWndLock)
        return FALSE;
    drag()->lock = pWndLock->GetPaintSurface();
    drag()->showAt(QPoint(point.x, point.y));
    return TRUE;
}

BOOL CImageList::DragMove(CPoint pt)
{
    if (!drag())
        return FALSE;
    drag()->showAt(QPoint(pt.x, pt.y));
    return TRUE;
}

BOOL CImageList::DragLeave(CView*)
{
    if (!drag() || !drag()->window)
        return FALSE;
    drag()->window->hide();
    drag()->lock = nullptr;
    return TRUE;
}

void CImageList::EndDrag()
{
    drag().reset();
}
