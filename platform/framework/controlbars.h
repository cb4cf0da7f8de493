#pragma once
// The frame's toolbar and status bar, built from the resources.

#include "wintypes.h"

#include <QStatusBar>
#include <QToolBar>

#include <vector>

class CFrameWnd;
class QLabel;

inline constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
inline constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
inline constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
inline constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
inline constexpr DWORD CBRS_ALIGN_ANY = 0xF000;

class CToolBar : public QToolBar {
public:
    CToolBar();
    // Joins the frame's top area, docked.
    BOOL CreateEx(CFrameWnd* parent, UINT id);
    // The buttons of toolbar resource id, in its order, each carrying its command.
    BOOL LoadToolBar(UINT resourceId);
    void EnableDocking(DWORD alignment);
    // The button's action for a command, or null.
    QAction* ButtonOf(UINT command) const;

private:
    CFrameWnd* m_frame = nullptr;
};

class CStatusBar : public QStatusBar {
public:
    CStatusBar();
    BOOL Create(CFrameWnd* parent, UINT id);
    // ID_SEPARATOR: the stretching message pane; other ids: indicator panes sized for their
    // string. The indicators show their text while their lock key is on.
    BOOL SetIndicators(const UINT* ids, int count);
    void SetMessageText(const QString& text);
    QString MessageText() const;
    void RefreshIndicators();

private:
    QLabel* m_message = nullptr;
    struct Indicator {
        UINT id;
        QLabel* label;
    };
    std::vector<Indicator> m_indicators;
};
