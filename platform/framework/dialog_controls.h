#pragma once
// Handles on a dialog's controls, for the code that works them directly rather than through
// the data exchange. DDX_Control binds a handle to its control once the dialog's window exists;
// an unbound handle does nothing and reads as empty. The slider's handle is CSliderCtrl.

#include "platform/framework/controls.h"
#include "wintypes.h"

#include <QString>

class CDataExchange;
class QLineEdit;

class CEdit {
public:
    QString GetWindowText() const;
    void SetWindowText(const QString& text);

    QLineEdit* m_pEdit = nullptr;
};

void DDX_Control(CDataExchange* pDX, UINT id, CSliderCtrl& control);
void DDX_Control(CDataExchange* pDX, UINT id, CEdit& control);
