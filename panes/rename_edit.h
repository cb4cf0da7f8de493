#pragma once
// The file list's in-place rename: an edit laid over the current row. Enter renames the file
// to the typed name, Escape gives up; either ends the edit. It keeps no state of its own: the
// list holds the path under rename.

#include "platform/framework/edit.h"

class CTarveloView;

class CRename : public CEdit {
public:
    CRename();
    ~CRename() override;

    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

    // The list whose rename this is; set each time a rename starts.
    CTarveloView* m_pView = nullptr;
};
