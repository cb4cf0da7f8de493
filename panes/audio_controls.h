#pragma once
// The transport panel: the bottom right pane, a form on dialog 150 with the position slider
// and the transport buttons, whose commands go on to the document.

#include "platform/framework/formview.h"

class CAudioControls : public CFormView {
public:
    CAudioControls();
    ~CAudioControls() override;
};
