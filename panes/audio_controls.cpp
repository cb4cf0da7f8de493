#include "panes/audio_controls.h"

#include "res/resource.h"

CAudioControls::CAudioControls() : CFormView(IDD_AUDIOCONTROLS)
{
    setObjectName(QStringLiteral("transportPanel"));
    setFocusPolicy(Qt::StrongFocus);
}

CAudioControls::~CAudioControls() = default;
