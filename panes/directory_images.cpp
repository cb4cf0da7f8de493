// The tree's folder images, drawn pixel for pixel without smoothing: the white around them
// is the transparent colour, so no edge may blend into it.

#include "panes/directory_images.h"

#include <QPainter>
#include <QPolygon>

namespace {

constexpr int kSize = 16;
const QColor kBackground(255, 255, 255);
const QColor kOutline(128, 96, 16);
const QColor kFolder(240, 200, 80);
const QColor kFolderLight(252, 228, 136);
const QColor kPageOutline(112, 112, 112);
// Paper just off white: white itself would be transparent.
const QColor kPaper(250, 250, 250);

void drawClosedFolder(QPainter& p)
{
    p.setPen(kOutline);
    p.setBrush(kFolder);
    p.drawPolygon(QPolygon({QPoint(1, 3), QPoint(6, 3), QPoint(7, 4), QPoint(14, 4), QPoint(14, 13), QPoint(1, 13)}));
    p.setPen(kFolderLight);
    p.drawLine(2, 6, 13, 6);
}

void drawOpenFolder(QPainter& p)
{
    p.setPen(kOutline);
    p.setBrush(kFolder);
    p.drawPolygon(QPolygon({QPoint(1, 3), QPoint(6, 3), QPoint(7, 4), QPoint(13, 4), QPoint(13, 13), QPoint(1, 13)}));
    // The front leans forward, open.
    p.setBrush(kFolderLight);
    p.drawPolygon(QPolygon({QPoint(4, 7), QPoint(15, 7), QPoint(12, 13), QPoint(1, 13)}));
}

void drawBlankPage(QPainter& p)
{
    p.setPen(kPageOutline);
    p.setBrush(kPaper);
    p.drawPolygon(QPolygon({QPoint(3, 1), QPoint(10, 1), QPoint(13, 4), QPoint(13, 14), QPoint(3, 14)}));
    p.drawPolyline(QPolygon({QPoint(10, 1), QPoint(10, 4), QPoint(13, 4)}));
}

}  // namespace

QImage drawDirectoryImages()
{
    QImage strip(3 * kSize, kSize, QImage::Format_RGB32);
    strip.fill(kBackground);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing, false);
    int left = 0;
    for (void (*draw)(QPainter&) : {drawClosedFolder, drawOpenFolder, drawBlankPage}) {
        p.save();
        p.translate(left, 0);
        draw(p);
        p.restore();
        left += kSize;
    }
    return strip;
}
