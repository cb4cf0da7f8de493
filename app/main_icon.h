#pragma once

#include <QIcon>

class QPainter;

// The program's icon (resource 128) at the sizes a desktop asks for.
QIcon drawMainIcon();

// The one drawing of that icon, into the square of side `size` at the painter's origin: the
// window's icon and the desktop's icon files are both made from it.
void paintMainIcon(QPainter& painter, qreal size);
