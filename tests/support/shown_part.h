#pragma once
// What of a widget a user sees in its window.

#include <QRect>
#include <QWidget>

// The widget's rectangle clipped by every ancestor's and by its window's, in window coordinates.
inline QRect shownPart(const QWidget* widget)
{
    const QWidget* window = widget->window();
    QRect shown(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget* w = widget->parentWidget(); w && w != window; w = w->parentWidget())
        shown &= QRect(w->mapTo(window, QPoint(0, 0)), w->size());
    return shown & window->rect();
}
