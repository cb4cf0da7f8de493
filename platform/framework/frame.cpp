#include "platform/framework/frame.h"

CFrameWnd::CFrameWnd() = default;
CFrameWnd::~CFrameWnd() = default;

QWidget* CFrameWnd::GetDlgItem(UINT id) const
{
    for (QWidget* child : findChildren<QWidget*>()) {
        const QVariant value = child->property("controlId");
        if (value.isValid() && value.toUInt() == id)
            return child;
    }
    return nullptr;
}
