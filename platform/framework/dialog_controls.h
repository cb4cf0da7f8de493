#pragma once
// Handles on a dialog's controls, for the code that works them directly rather than through
// the data exchange. DDX_Control binds a handle to its control once the dialog's window exists;
// an unbound handle does nothing and reads as empty.

#include "wintypes.h"

#include <QString>

class CDataExchange;
class QLineEdit;
class QSlider;

class CSliderCtrl {
public:
    // A trackbar's page is a fifth of its range. The redraw flag is kept for its callers: the
    // slider repaints whenever it changes.
    void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE);
    void SetPos(int nPos);
    int GetPos() const;

    QSlider* m_pSlider = nullptr;
};

class CEdit {
public:
    QString GetWindowText() const;
    void SetWindowText(const QString& text);

    QLineEdit* m_pEdit = nullptr;
};

void DDX_Control(CDataExchange* pDX, UINT id, CSliderCtrl& control);
void DDX_Control(CDataExchange* pDX, UINT id, CEdit& control);
