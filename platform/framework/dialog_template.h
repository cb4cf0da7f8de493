#pragma once
// Windows laid out from the dialog templates in res/: dialog units become pixels through the
// dialog font's base units, and each control carries its id.

#include "resource_types.h"

#include <QRect>
#include <QSize>

#include <functional>

class QFont;
class QWidget;

// The dialog font's base units: the average character width and the character height of
// the application font (which stands in for "MS Shell Dlg" 8).
struct DialogBaseUnits {
    int x;
    int y;
};
DialogBaseUnits dialogBaseUnits(const QFont& font);

QRect dialogUnitsToPixels(const DialogBaseUnits& units, int x, int y, int cx, int cy);

// Creates the template's controls as children of parent, each at its place; returns the
// template's size in pixels.
QSize buildDialogControls(QWidget* parent, const DialogTemplate& dialog);

// The control with that id among parent's children, or null.
QWidget* findDialogItem(const QWidget* parent, UINT id);

// Calls onClick with the control's id whenever one of the template's buttons is clicked
// (radio buttons excepted: they choose, they command nothing).
void connectDialogButtons(QWidget* parent, const DialogTemplate& dialog, const std::function<void(UINT)>& onClick);
