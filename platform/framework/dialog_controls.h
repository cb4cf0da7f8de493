#pragma once
// Handles on a dialog's controls, for the code that works them directly rather than through
// the data exchange. DDX_Control binds a handle to its control once the dialog's window exists;
// an unbound handle does nothing and reads as empty. The handles are CSliderCtrl and CEdit.

#include "platform/framework/controls.h"
#include "platform/framework/edit.h"
#include "wintypes.h"

#include <QString>

class CDataExchange;

void DDX_Control(CDataExchange* pDX, UINT id, CSliderCtrl& control);
void DDX_Control(CDataExchange* pDX, UINT id, CEdit& control);
