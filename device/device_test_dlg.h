#pragma once
// The device test: a one-octave keyboard whose keys play their note at once and add its name
// to the melody, and "Play" (or Enter) for the whole melody. The dialog only collects the
// input; the document synthesises and plays.

#include "platform/framework/dialog.h"
#include "platform/framework/dialog_controls.h"

class CTarveloDoc;

class CDeviceTest : public CDialog {
public:
    explicit CDeviceTest(CTarveloDoc* pDoc, QWidget* parent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnCmdMsg(UINT nID, bool run) override;
    // "Play": the melody plays and the dialog stays open.
    void OnOK() override;

    // Adds the name to the melody and plays its note; 0.
    int PlayNote(const QString& name);

    CEdit m_editMelody;
    CTarveloDoc* m_pDoc;
};
