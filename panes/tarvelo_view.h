#pragma once
// The file list: the top right pane, a scrolling view of the play list. It is the pane that
// prints: Print, the print without a dialog and Print Preview are its commands.

#include "platform/framework/scrollview.h"

class CTarveloView : public CScrollView {
public:
    CTarveloView();
    ~CTarveloView() override;

    bool OnCmdMsg(UINT nID, bool run) override;
    void OnDraw(CDC* pDC) override;
};
