#include "platform/framework/frame.h"
#include "platform/framework/splitter.h"

#include "platform/framework/afxres.h"
#include "platform/framework/controlbars.h"
#include "platform/framework/document.h"
#include "platform/framework/winapp.h"
#include "platform/framework/resource_set.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>

namespace {

// The idle refresh of the toolbar: often enough to follow the state, rare enough to cost nothing.
constexpr int kIdleRefreshMs = 200;

constexpr Qt::KeyboardModifiers kAcceleratorModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

bool belongsToFrame(QObject* object, const QWidget* frame)
{
    auto* widget = qobject_cast<QWidget*>(object);
    return widget && widget->window() == frame;
}

}  // namespace

CFrameWnd::CFrameWnd()
{
    setObjectName(QStringLiteral("mainFrame"));
}

CFrameWnd::~CFrameWnd()
{
    DetachFromApplication();
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this)
        app->m_pMainWnd = nullptr;
}

QWidget* CFrameWnd::GetDlgItem(UINT id) const
{
    for (QWidget* child : findChildren<QWidget*>()) {
        const QVariant value = child->property("controlId");
        if (value.isValid() && value.toUInt() == id)
            return child;
    }
    return nullptr;
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, CCreateContext* context)
{
    m_nIDResource = resourceId;
    m_pDocument = context ? context->m_pCurrentDoc : nullptr;
    if (const MenuResource* menu = resource_set::findMenu(resourceId)) {
        buildMenu(menuBar(), *menu);
        for (QAction* top : menuBar()->actions())
            if (top->menu())
                connectMenu(top->menu());
    }
    setWindowIcon(resource_set::loadIcon(resourceId));
    setWindowTitle(resource_set::loadString(resourceId).section(QLatin1Char('\n'), 0, 0));

    CREATESTRUCT cs;
    if (!PreCreateWindow(cs))
        return FALSE;
    QSize size(cs.cx, cs.cy);
    const bool defaultSize = cs.cx == CW_USEDEFAULT || cs.cy == CW_USEDEFAULT;
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Logical pixels, as every size here: at a device pixel ratio of 2 a screen of 1280 x 800
    // holds a window of at most 640 x 400.
    const QSize available = screen ? screen->availableSize() : QSize(1024, 768);
    if (defaultSize)
        size = QSize(available.width() * 3 / 4, available.height() * 3 / 4);
    resize(size);
    if (cs.x != CW_USEDEFAULT && cs.y != CW_USEDEFAULT)
        move(cs.x, cs.y);

    m_pCreateContext = context;
    const int created = OnCreate(&cs);
    m_pCreateContext = nullptr;
    if (created == -1)
        return FALSE;
    // Three quarters of a small screen (or of one at a high device pixel ratio) can be
    // narrower than the panes need side by side: the default width then grows to what they
    // ask, as far as the screen goes, the window's frame included as far as the platform knows
    // it before the window shows (a window manager that frames it later keeps a new window on
    // the screen itself). The height stays: the panes were laid out for it, and the rows'
    // minimums hold already.
    if (defaultSize) {
        (void)winId();
        const int frameWidth = frameGeometry().width() - width();
        resize(qBound(size.width(), sizeHint().width(), available.width() - frameWidth), size.height());
    }

    // The View menu's check marks follow the bars.
    if (CMenu* menu = GetMenu()) {
        menu->CheckMenuItem(ID_VIEW_TOOLBAR, findChild<CToolBar*>() ? MF_CHECKED : MF_UNCHECKED);
        menu->CheckMenuItem(ID_VIEW_STATUS_BAR, findChild<CStatusBar*>() ? MF_CHECKED : MF_UNCHECKED);
    }
    qApp->installEventFilter(this);
    m_focusConnection =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { onFocusChanged(now); });
    m_idleTimer = new QTimer(this);
    connect(m_idleTimer, &QTimer::timeout, this, &CFrameWnd::OnIdleUpdate);
    m_idleTimer->start(kIdleRefreshMs);
    UpdateToolBarStates();
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT cs)
{
    return OnCreateClient(cs, m_pCreateContext) ? 0 : -1;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* context)
{
    if (!context || !context->m_pNewViewClass)
        return TRUE;
    CView* view = context->m_pNewViewClass();
    if (!view || !view->GetWidget())
        return FALSE;
    if (context->m_pCurrentDoc)
        context->m_pCurrentDoc->AddView(view);
    view->GetWidget()->setProperty("controlId", AFX_IDW_PANE_FIRST);
    setCentralWidget(view->GetWidget());
    return TRUE;
}

QRect CFrameWnd::GetClientRect() const
{
    int height = this->height();
    if (QMenuBar* bar = findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly); bar && !bar->isHidden())
        height -= bar->sizeHint().height();
    for (QToolBar* bar : findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        const Qt::ToolBarArea area = toolBarArea(bar);
        if (!bar->isHidden() && (area == Qt::TopToolBarArea || area == Qt::BottomToolBarArea))
            height -= bar->sizeHint().height();
    }
    if (QStatusBar* bar = findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly); bar && !bar->isHidden())
        height -= bar->sizeHint().height();
    return QRect(0, 0, width(), height);
}

bool CFrameWnd::OnCmdMsg(UINT nID, bool run)
{
    auto toggleBar = [this](QWidget* bar, UINT command) {
        if (!bar)
            return;
        bar->setVisible(bar->isHidden());
        if (CMenu* menu = GetMenu())
            menu->CheckMenuItem(command, MF_BYCOMMAND | (bar->isHidden() ? MF_UNCHECKED : MF_CHECKED));
    };
    switch (nID) {
    case ID_VIEW_TOOLBAR:
        if (run)
            toggleBar(findChild<CToolBar*>(), nID);
        return true;
    case ID_VIEW_STATUS_BAR:
        if (run)
            toggleBar(findChild<CStatusBar*>(), nID);
        return true;
    case ID_NEXT_PANE:
    case ID_PREV_PANE:
        if (run)
            ActivateNextPane(nID == ID_PREV_PANE);
        return true;
    case ID_WINDOW_SPLIT:
        // The split bar of the active pane's splitter takes the keyboard.
        if (CView* view = GetActiveView(); run && view)
            if (auto* splitter = dynamic_cast<CSplitterWnd*>(view->GetWidget()->parentWidget()))
                splitter->DoKeyboardSplit();
        return GetActiveView() != nullptr;
    default:
        return false;
    }
}

void CFrameWnd::DetachFromApplication()
{
    if (qApp)
        qApp->removeEventFilter(this);
    disconnect(m_focusConnection);
    if (m_idleTimer)
        m_idleTimer->stop();
    m_pActiveView = nullptr;
    m_activeWidget = nullptr;
}

bool CFrameWnd::RouteCommand(UINT nID, bool run)
{
    return RouteCommandFrom(GetActiveView(), nID, run);
}

bool CFrameWnd::RouteCommandFrom(CView* view, UINT nID, bool run)
{
    bool handled = false;
    CDocument* document = view && view->GetDocument() ? view->GetDocument() : m_pDocument;
    if (view && view->OnCmdMsg(nID, run))
        handled = true;
    // The document's own table first, then the framework's file commands beneath it.
    else if (document && (document->OnCmdMsg(nID, run) || document->CDocument::OnCmdMsg(nID, run)))
        handled = true;
    else if (OnCmdMsg(nID, run))
        handled = true;
    else if (CWinApp* app = AfxGetApp(); app && app->OnCmdMsg(nID, run))
        handled = true;
    if (run)
        QTimer::singleShot(0, this, &CFrameWnd::UpdateToolBarStates);
    return handled;
}

CMenu* CFrameWnd::GetMenu()
{
    QMenuBar* bar = findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (!bar)
        return nullptr;
    if (!m_menu || m_menu->GetWidget() != bar)
        m_menu = std::make_unique<CMenu>(bar);
    return m_menu.get();
}

void CFrameWnd::SetActiveView(CView* view)
{
    if (GetActiveView() == view)
        return;
    m_pActiveView = view;
    m_activeWidget = view ? view->GetWidget() : nullptr;
    UpdateToolBarStates();
}

void CFrameWnd::InitialUpdateFrame(CDocument* document, BOOL makeVisible)
{
    if (document)
        m_pDocument = document;
    // The pane made first (the template's own view comes first) starts active.
    if (!GetActiveView() && m_pDocument && !m_pDocument->GetViews().empty())
        SetActiveView(m_pDocument->GetViews().front());
    if (m_pDocument) {
        // A copy: an initial update may add or remove views.
        const std::vector<CView*> views = m_pDocument->GetViews();
        for (CView* view : views)
            view->OnInitialUpdate();
    }
    if (makeVisible) {
        show();
        if (CView* view = GetActiveView(); view && !isAncestorOf(QApplication::focusWidget()))
            view->GetWidget()->setFocus(Qt::OtherFocusReason);
    }
    OnUpdateFrameTitle();
}

void CFrameWnd::OnUpdateFrameTitle()
{
    const QString appTitle = resource_set::loadString(m_nIDResource).section(QLatin1Char('\n'), 0, 0);
    if (m_pDocument && !m_pDocument->GetTitle().isEmpty())
        setWindowTitle(m_pDocument->GetTitle() + QStringLiteral(" - ") + appTitle);
    else
        setWindowTitle(appTitle);
}

std::vector<CView*> CFrameWnd::PaneViews() const
{
    std::vector<CView*> panes;
    if (!m_pDocument)
        return panes;
    // Depth first through the splitters: the order in which the panes sit on the screen.
    std::function<void(QWidget*)> walk = [&](QWidget* widget) {
        if (auto* splitter = qobject_cast<QSplitter*>(widget)) {
            for (int i = 0; i < splitter->count(); ++i)
                walk(splitter->widget(i));
            return;
        }
        for (CView* view : m_pDocument->GetViews())
            if (view->GetWidget() == widget)
                panes.push_back(view);
    };
    walk(ClientWidget());
    return panes;
}

QWidget* CFrameWnd::ClientWidget() const
{
    return centralWidget();
}

void CFrameWnd::ActivateNextPane(bool previous)
{
    const std::vector<CView*> panes = PaneViews();
    if (panes.empty())
        return;
    const auto count = int(panes.size());
    int index = 0;
    for (int i = 0; i < count; ++i)
        if (panes[size_t(i)] == GetActiveView())
            index = (i + (previous ? count - 1 : 1)) % count;
    CView* next = panes[size_t(index)];
    SetActiveView(next);
    next->GetWidget()->setFocus(Qt::TabFocusReason);
}

void CFrameWnd::EnableDocking(DWORD)
{
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);
}

void CFrameWnd::DockControlBar(CToolBar* bar)
{
    if (bar)
        addToolBar(Qt::TopToolBarArea, bar);
}

QString CFrameWnd::GetMessageString(UINT nID) const
{
    return resource_set::loadString(nID).section(QLatin1Char('\n'), 0, 0);
}

void CFrameWnd::SetMessageText(const QString& text)
{
    if (auto* bar = findChild<CStatusBar*>())
        bar->SetMessageText(text);
}

void CFrameWnd::OnIdleUpdate()
{
    UpdateToolBarStates();
    if (auto* bar = findChild<CStatusBar*>(QString(), Qt::FindDirectChildrenOnly))
        bar->RefreshIndicators();
}

void CFrameWnd::UpdateToolBarStates()
{
    // The bars are the frame's own children, docked or floating: five times a second, no walk
    // through every widget of the window.
    for (CToolBar* bar : findChildren<CToolBar*>(QString(), Qt::FindDirectChildrenOnly))
        for (QAction* action : bar->actions())
            if (const UINT command = commandOf(action))
                action->setEnabled(RouteCommand(command, false));
}

void CFrameWnd::connectMenu(QMenu* menu)
{
    connect(menu, &QMenu::triggered, this, [this, menu](QAction* action) {
        // Only the menu the action sits in routes it; its parents see the signal as well.
        if (!action->associatedObjects().contains(menu) || action->menu())
            return;
        // A check mark changes only where the system sets it.
        if (action->isCheckable())
            action->setChecked(!action->isChecked());
        if (const UINT command = commandOf(action))
            RouteCommand(command, true);
    });
    connect(menu, &QMenu::hovered, this, [this](QAction* action) {
        m_menuShowing = true;
        SetMessageText(action->isSeparator() || action->menu() ? QString() : GetMessageString(commandOf(action)));
    });
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        m_menuShowing = true;
        if (!m_bAutoMenuEnable)
            return;
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && !action->menu())
                action->setEnabled(RouteCommand(commandOf(action), false));
    });
    connect(menu, &QMenu::aboutToHide, this, [this] {
        m_menuShowing = false;
        SetMessageText(resource_set::loadString(AFX_IDS_IDLEMESSAGE));
    });
    for (QAction* action : menu->actions())
        if (action->menu())
            connectMenu(action->menu());
}

void CFrameWnd::onFocusChanged(QWidget* now)
{
    if (!now || now->window() != this || !m_pDocument)
        return;
    for (CView* view : m_pDocument->GetViews()) {
        QWidget* widget = view->GetWidget();
        if (widget && (widget == now || widget->isAncestorOf(now))) {
            SetActiveView(view);
            return;
        }
    }
}

bool CFrameWnd::handleAccelerator(QKeyEvent* key)
{
    const AcceleratorTable* table = resource_set::findAccelerators(m_nIDResource);
    if (!table)
        return false;
    const Qt::KeyboardModifiers modifiers = key->modifiers() & kAcceleratorModifiers;
    for (const Accelerator& entry : table->entries) {
        if (entry.key == key->key() && entry.modifiers == modifiers) {
            RouteCommand(entry.command, true);
            return true;
        }
    }
    return false;
}

bool CFrameWnd::eventFilter(QObject* watched, QEvent* event)
{
    // Seen before the focused widget: an accelerator wins over an edit's own keys.
    if (event->type() == QEvent::KeyPress && belongsToFrame(watched, this) && isEnabled()) {
        if (handleAccelerator(static_cast<QKeyEvent*>(event)))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool CFrameWnd::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        // The menus set the message pane themselves while they are open.
        if (!m_menuShowing) {
            const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
            SetMessageText(tip.isEmpty() ? resource_set::loadString(AFX_IDS_IDLEMESSAGE) : tip);
        }
        return true;
    }
    return QMainWindow::event(event);
}
