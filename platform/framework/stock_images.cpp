// The framework's own pictures of the standard commands, for a desktop whose icon theme lacks
// them. Drawn in code so they scale and need no files beside the program.

#include "platform/framework/afxres.h"
#include "platform/framework/resource_set.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kInk(40, 40, 40);
const QColor kPaper(255, 255, 255);
const QColor kAccent(52, 101, 164);

void drawPage(QPainter& p, QRectF r)
{
    QPainterPath page;
    const qreal fold = r.width() * 0.35;
    page.moveTo(r.topLeft());
    page.lineTo(r.right() - fold, r.top());
    page.lineTo(r.right(), r.top() + fold);
    page.lineTo(r.bottomRight());
    page.lineTo(r.bottomLeft());
    page.closeSubpath();
    p.setBrush(kPaper);
    p.drawPath(page);
}

void drawNew(QPainter& p, QRectF r)
{
    drawPage(p, r.adjusted(3, 1, -3, -1));
}

void drawOpen(QPainter& p, QRectF r)
{
    p.setBrush(QColor(237, 212, 0));
    p.drawRect(r.adjusted(1, 4, -2, -2));
    p.drawRect(QRectF(r.left() + 1, r.top() + 2, r.width() * 0.4, 2));
}

void drawSave(QPainter& p, QRectF r)
{
    const QRectF disk = r.adjusted(2, 1, -2, -1);
    p.setBrush(kAccent);
    p.drawRect(disk);
    p.setBrush(kPaper);
    p.drawRect(QRectF(disk.left() + 2, disk.top(), disk.width() - 4, disk.height() * 0.4));
}

void drawCut(QPainter& p, QRectF r)
{
    const QPointF c = r.center();
    p.drawLine(QPointF(r.left() + 4, r.top() + 1), QPointF(c.x() + 2, r.bottom() - 5));
    p.drawLine(QPointF(r.right() - 4, r.top() + 1), QPointF(c.x() - 2, r.bottom() - 5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(r.left() + 2, r.bottom() - 5, 4, 4));
    p.drawEllipse(QRectF(r.right() - 6, r.bottom() - 5, 4, 4));
}

void drawCopy(QPainter& p, QRectF r)
{
    drawPage(p, QRectF(r.left() + 1, r.top() + 1, r.width() * 0.55, r.height() * 0.65));
    drawPage(p, QRectF(r.left() + r.width() * 0.4, r.top() + r.height() * 0.3, r.width() * 0.55, r.height() * 0.65));
}

void drawPaste(QPainter& p, QRectF r)
{
    p.setBrush(QColor(193, 125, 17));
    p.drawRect(r.adjusted(2, 2, -5, -2));
    p.setBrush(kInk);
    p.drawRect(QRectF(r.left() + 5, r.top() + 1, 4, 2));
    drawPage(p, QRectF(r.center().x() - 1, r.center().y() - 2, r.width() * 0.45, r.height() * 0.55));
}

void drawPrint(QPainter& p, QRectF r)
{
    p.setBrush(kPaper);
    p.drawRect(QRectF(r.left() + 4, r.top() + 1, r.width() - 8, 5));
    p.setBrush(QColor(136, 138, 133));
    p.drawRect(QRectF(r.left() + 1, r.top() + 6, r.width() - 2, 5));
    p.setBrush(kPaper);
    p.drawRect(QRectF(r.left() + 4, r.top() + 10, r.width() - 8, 4));
}

void drawAbout(QPainter& p, QRectF r)
{
    p.setBrush(kAccent);
    p.drawEllipse(r.adjusted(1, 0, -1, 0));
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(int(r.height() * 0.8));
    p.setFont(font);
    p.setPen(kPaper);
    p.drawText(r, Qt::AlignCenter, QStringLiteral("?"));
}

struct ButtonImage {
    UINT command;
    void (*draw)(QPainter&, QRectF);
};

constexpr ButtonImage kButtonImages[] = {
    {ID_FILE_NEW, drawNew},   {ID_FILE_OPEN, drawOpen},   {ID_FILE_SAVE, drawSave},   {ID_EDIT_CUT, drawCut},
    {ID_EDIT_COPY, drawCopy}, {ID_EDIT_PASTE, drawPaste}, {ID_FILE_PRINT, drawPrint}, {ID_APP_ABOUT, drawAbout},
};

}  // namespace

QPixmap resource_set::toolBarImage(UINT command, int width, int height)
{
    for (const ButtonImage& image : kButtonImages) {
        if (image.command != command)
            continue;
        QPixmap pixmap(width, height);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kInk, 1));
        image.draw(p, QRectF(0.5, 0.5, width - 1, height - 1));
        return pixmap;
    }
    return {};
}
