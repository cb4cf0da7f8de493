#include "res/resource_ids.h"
#include "res/resource_tables.h"

namespace {

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kAlt = Qt::AltModifier;

constexpr Accelerator kMainAccelerators[] = {
    {kCtrl, Qt::Key_N, ID_FILE_NEW},
    {kCtrl, Qt::Key_O, ID_FILE_OPEN},
    {kCtrl, Qt::Key_S, ID_FILE_SAVE},
    {kCtrl, Qt::Key_P, ID_FILE_PRINT},
    {kCtrl, Qt::Key_C, ID_EDIT_COPY},
    {kCtrl, Qt::Key_Insert, ID_EDIT_COPY},
    {kCtrl, Qt::Key_X, ID_EDIT_CUT},
    {kShift, Qt::Key_Delete, ID_EDIT_CUT},
    {kCtrl, Qt::Key_V, ID_EDIT_PASTE},
    {kShift, Qt::Key_Insert, ID_EDIT_PASTE},
    {kCtrl, Qt::Key_Z, ID_EDIT_UNDO},
    {kAlt, Qt::Key_Backspace, ID_EDIT_UNDO},
    {kNone, Qt::Key_F6, ID_NEXT_PANE},
    {kShift, Qt::Key_F6, ID_PREV_PANE},
    {kNone, Qt::Key_F2, ID_POPUP_RENAMEDIRECTORY},
};

constexpr AcceleratorTable kTables[] = {
    {IDR_MAINFRAME, kMainAccelerators},
};

}  // namespace

std::span<const AcceleratorTable> res::acceleratorTable()
{
    return kTables;
}
