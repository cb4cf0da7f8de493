// The program's icon: a loudspeaker with two sound waves, drawn in code so it scales and needs
// no file beside the program.

#include "app/main_icon.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kInk(40, 40, 40);
const QColor kAccent(52, 101, 164);

}  // namespace

void paintMainIcon(QPainter& p, qreal size)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(kAccent);
    QPainterPath speaker;
    speaker.moveTo(4, 12);
    speaker.lineTo(10, 12);
    speaker.lineTo(17, 5);
    speaker.lineTo(17, 27);
    speaker.lineTo(10, 20);
    speaker.lineTo(4, 20);
    speaker.closeSubpath();
    p.drawPath(speaker);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kAccent, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(14, 10, 8, 12), -60 * 16, 120 * 16);
    p.drawArc(QRectF(14, 5, 14, 22), -60 * 16, 120 * 16);
    p.restore();
}

namespace {

QPixmap speakerPixmap(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintMainIcon(painter, size);
    return pixmap;
}

}  // namespace

QIcon drawMainIcon()
{
    QIcon icon;
    for (int size : {16, 20, 32, 48, 64})
        icon.addPixmap(speakerPixmap(size));
    return icon;
}
