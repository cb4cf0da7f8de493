// The main window as a user meets it: caption, menus, toolbar, panes and keys.

#include "tests/support/app_fixture.h"
#include "tests/support/shown_part.h"

#include "panes/audio_controls.h"
#include "panes/dir_tree.h"
#include "panes/tarvelo_view.h"
#include "platform/framework/doctemplate.h"
#include "player/tarvelo_doc.h"
#include "res/resource_ids.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QStatusTipEvent>
#include <QTest>

namespace {

struct MenuRow {
    QString popup;
    QString caption;  // empty: a separator
    UINT id;
};

std::vector<MenuRow> rowsOf(CMenu& menu)
{
    std::vector<MenuRow> rows;
    for (int p = 0; p < menu.GetMenuItemCount(); ++p) {
        const QString popup = menu.GetMenuString(UINT(p), MF_BYPOSITION);
        CMenu* sub = menu.GetSubMenu(p);
        if (!sub)
            continue;
        for (int i = 0; i < sub->GetMenuItemCount(); ++i)
            rows.push_back({popup, sub->GetMenuString(UINT(i), MF_BYPOSITION), sub->GetMenuItemID(i)});
    }
    return rows;
}

const std::vector<MenuRow> kMenuBar = {
    {"&File", "&New\tCtrl+N", 57600},
    {"&File", "&Open...\tCtrl+O", 57601},
    {"&File", "&Save\tCtrl+S", 57603},
    {"&File", "Save &As...", 57604},
    {"&File", "", 0},
    {"&File", "&Print...\tCtrl+P", 57607},
    {"&File", "Print Pre&view", 57609},
    {"&File", "P&rint Setup...", 57606},
    {"&File", "", 0},
    {"&File", "Recent File", 57616},
    {"&File", "", 0},
    {"&File", "E&xit", 57665},
    {"&View", "&Toolbar", 59392},
    {"&View", "&Status Bar", 59393},
    {"&View", "&Split", 57653},
    {"&Play", "&Shuffle", 32771},
    {"&Play", "&Forward", 32774},
    {"&Play", "&Backward", 32775},
    {"&Play", "&Play", 144},
    {"&Play", "S&top", 138},
    {"&Play", "&Repeat", 158},
    {"&Data", "&Select Files", 32773},
    {"&Options", "&Set External Command Path", 143},
    {"&Options", "Set Spee&d", 152},
    {"&Options", "Set &Pitch", 156},
    {"&Options", "Set &Volume", 157},
    {"&Help", "&About Tarvelo...", 57664},
    {"&Help", "&Driver Information", 155},
    {"&Help", "&Test Device", 159},
};

const std::vector<MenuRow> kDirectoryPopup = {
    {"Popup", "&Add Directory", 32776},
    {"Popup", "&Delete", 32777},
    {"Popup", "&Rename Directory", 32779},
};

const std::vector<MenuRow> kFilePopup = {
    {"Popup_File", "&Delete", 32780},
    {"Popup_File", "&Rename", 32781},
    {"Popup_File", "Run &External Command", 136},
    {"Popup_File", "", 0},
    {"Popup_File", "&Play", 146},
    {"Popup_File", "&Stop", 148},
};

void expectRows(const std::vector<MenuRow>& actual, const std::vector<MenuRow>& expected, const char* menu)
{
    ASSERT_EQ(actual.size(), expected.size()) << menu;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].popup, expected[i].popup) << menu << " row " << i;
        EXPECT_EQ(actual[i].caption, expected[i].caption) << menu << " row " << i;
        EXPECT_EQ(actual[i].id, expected[i].id) << menu << " row " << i;
    }
}

QAction* toolButton(CMainFrame* frame, UINT command)
{
    return frame->m_wndToolBar.ButtonOf(command);
}

}  // namespace

class MainWindowTest : public AppFixture {};

TEST_F(MainWindowTest, CaptionAfterStartUpIsTheProgramsName)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(Frame()->windowTitle(), QStringLiteral("Tarvelo"));
    EXPECT_TRUE(Frame()->isVisible());
    EXPECT_EQ(Frame()->m_wndStatusBar.MessageText(), QStringLiteral("Ready"));
    if (const QByteArray shot = qgetenv("TARVELO_SCREENSHOT"); !shot.isEmpty()) {
        Frame()->resize(900, 600);
        QTest::qWait(50);
        Frame()->grab().save(QString::fromLocal8Bit(shot));
    }
}

TEST_F(MainWindowTest, MenusHoldEveryCaptionExactlyAsStored)
{
    ASSERT_TRUE(Start());
    CMenu* bar = Frame()->GetMenu();
    ASSERT_NE(bar, nullptr);
    expectRows(rowsOf(*bar), kMenuBar, "menu 128");
    // With no recent files the placeholder stands grayed, and with an empty play list the
    // list's first update grays Driver Information; the device's settings stay enabled.
    EXPECT_EQ(bar->GetMenuState(ID_FILE_MRU_FILE1, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    EXPECT_EQ(bar->GetMenuState(ID_HELP_DRIVERINFORMATION, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    EXPECT_EQ(bar->GetMenuState(ID_OPTIONS_SETSPEED, MF_BYCOMMAND) & MF_GRAYED, 0u);
    // The text after a tab only shows the key: the accelerator table alone makes shortcuts.
    for (QAction* action : Frame()->menuBar()->findChildren<QAction*>())
        EXPECT_TRUE(action->shortcut().isEmpty()) << action->text().toStdString();

    CMenu directoryPopup;
    ASSERT_TRUE(directoryPopup.LoadMenu(IDR_POPUP));
    expectRows(rowsOf(directoryPopup), kDirectoryPopup, "menu 134");
    CMenu filePopup;
    ASSERT_TRUE(filePopup.LoadMenu(IDR_POPUP_FILE));
    expectRows(rowsOf(filePopup), kFilePopup, "menu 135");
}

TEST_F(MainWindowTest, MenuItemsChangeStateOnlyWhereTheSystemSaysSo)
{
    ASSERT_TRUE(Start());
    CMenu* bar = Frame()->GetMenu();
    CMenu* play = bar->GetSubMenu(2);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->EnableMenuItem(0, MF_BYPOSITION | MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(play->CheckMenuItem(ID_PLAY_REPEAT, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    // Relabelling by position: the item keeps its place and takes the new command.
    const int playPosition = 3;
    ASSERT_TRUE(play->RemoveMenu(UINT(playPosition), MF_BYPOSITION));
    ASSERT_TRUE(play->InsertMenu(UINT(playPosition), MF_BYPOSITION, ID_PLAY_PLAY, QStringLiteral("&Pause")));

    // Opening the popup grays and enables nothing by itself: the document handles the
    // first item, yet it stays grayed.
    auto* menu = qobject_cast<QMenu*>(play->GetWidget());
    menu->popup(QPoint(0, 0));
    QCoreApplication::processEvents();
    menu->hide();
    EXPECT_EQ(play->GetMenuState(0, MF_BYPOSITION) & MF_GRAYED, MF_GRAYED);
    EXPECT_EQ(play->GetMenuState(1, MF_BYPOSITION) & MF_GRAYED, 0u);
    EXPECT_EQ(play->GetMenuString(UINT(playPosition), MF_BYPOSITION), QStringLiteral("&Pause"));
    EXPECT_EQ(play->GetMenuItemID(playPosition), ID_PLAY_PLAY);
    EXPECT_EQ(play->GetMenuItemCount(), 6);
    // Choosing a checked item changes its mark only as its handler does: Repeat reads the
    // mark and clears it, once (a menu that toggled it too would leave it set).
    play->ActionOf(ID_PLAY_REPEAT, MF_BYCOMMAND)->trigger();
    EXPECT_EQ(play->GetMenuState(ID_PLAY_REPEAT, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_FALSE(Document()->m_bRepeat);
}

TEST_F(MainWindowTest, ToolbarFollowsTheRouteWhileMenuItemsStayEnabled)
{
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    auto* tree = dynamic_cast<CDirTree*>(frame->m_wndOuterSplitter.GetPane(0, 0));
    auto* list = dynamic_cast<CTarveloView*>(frame->m_wndInnerSplitter.GetPane(0, 0));
    auto* panel = dynamic_cast<CAudioControls*>(frame->m_wndInnerSplitter.GetPane(1, 0));
    ASSERT_TRUE(tree && list && panel);
    CMenu* bar = frame->GetMenu();
    auto* fileMenu = qobject_cast<QMenu*>(bar->GetSubMenu(0)->GetWidget());

    struct Case {
        const char* pane;
        QWidget* widget;
        bool printEnabled;
    };
    const Case cases[] = {{"tree", tree, false}, {"list", list, true}, {"panel", panel, false}};
    for (const Case& c : cases) {
        Focus(c.widget);
        frame->UpdateToolBarStates();
        EXPECT_EQ(frame->GetActiveView(), dynamic_cast<CView*>(c.widget)) << c.pane;
        EXPECT_EQ(toolButton(frame, ID_FILE_PRINT)->isEnabled(), c.printEnabled) << c.pane;
        for (UINT command : {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE})
            EXPECT_FALSE(toolButton(frame, command)->isEnabled()) << c.pane << " " << command;
        for (UINT command : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_APP_ABOUT})
            EXPECT_TRUE(toolButton(frame, command)->isEnabled()) << c.pane << " " << command;

        fileMenu->popup(QPoint(0, 0));
        QCoreApplication::processEvents();
        fileMenu->hide();
        EXPECT_EQ(bar->GetMenuState(ID_FILE_PRINT, MF_BYCOMMAND) & MF_GRAYED, 0u) << c.pane;
        EXPECT_EQ(bar->GetMenuState(ID_FILE_PRINT_PREVIEW, MF_BYCOMMAND) & MF_GRAYED, 0u) << c.pane;
    }
}

TEST_F(MainWindowTest, ToolbarButtonsCarryTheirPromptLines)
{
    ASSERT_TRUE(Start());
    const struct {
        UINT command;
        const char* tip;
        const char* status;
    } cases[] = {
        {ID_FILE_NEW, "New", "Create a new document"},
        {ID_FILE_PRINT, "Print", "Print the active document"},
        {ID_EDIT_PASTE, "Paste", "Insert Clipboard contents"},
    };
    for (const auto& c : cases) {
        QAction* button = toolButton(Frame(), c.command);
        ASSERT_NE(button, nullptr) << c.command;
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(c.tip));
        EXPECT_EQ(button->statusTip(), QString::fromUtf8(c.status));
    }
    QList<UINT> order;
    for (QAction* action : Frame()->m_wndToolBar.actions())
        order.append(commandOf(action));
    EXPECT_EQ(order, (QList<UINT>{57600, 57601, 57603, 0, 57635, 57634, 57637, 0, 57607, 57664}));
    EXPECT_EQ(Frame()->m_wndToolBar.iconSize(), QSize(16, 15));
}

TEST_F(MainWindowTest, StatusBarShowsTheHighlightedItemsPrompt)
{
    ASSERT_TRUE(Start());
    CMenu* bar = Frame()->GetMenu();
    auto* fileMenu = qobject_cast<QMenu*>(bar->GetSubMenu(0)->GetWidget());
    auto* playMenu = qobject_cast<QMenu*>(bar->GetSubMenu(2)->GetWidget());
    fileMenu->popup(QPoint(0, 0));
    emit fileMenu->hovered(bar->ActionOf(ID_FILE_OPEN, MF_BYCOMMAND));
    EXPECT_EQ(Frame()->m_wndStatusBar.MessageText(), QStringLiteral("Open an existing document"));
    fileMenu->hide();
    EXPECT_EQ(Frame()->m_wndStatusBar.MessageText(), QStringLiteral("Ready"));
    playMenu->popup(QPoint(0, 0));
    emit playMenu->hovered(bar->ActionOf(ID_PLAY_SHUFFLE, MF_BYCOMMAND));
    EXPECT_EQ(Frame()->m_wndStatusBar.MessageText(), QString());
    playMenu->hide();

    // The pointer on a toolbar button, then off it.
    QWidget* printButton = Frame()->m_wndToolBar.widgetForAction(Frame()->m_wndToolBar.ButtonOf(ID_FILE_PRINT));
    ASSERT_NE(printButton, nullptr);
    QStatusTipEvent enter(printButton->statusTip());
    QApplication::sendEvent(printButton, &enter);
    EXPECT_EQ(Frame()->m_wndStatusBar.MessageText(), QStringLiteral("Print the active document"));
    QStatusTipEvent leave{QString()};
    QApplication::sendEvent(printButton, &leave);
    EXPECT_EQ(Frame()->m_wndStatusBar.MessageText(), QStringLiteral("Ready"));
}

TEST_F(MainWindowTest, F6MovesTheFocusToTheNextPane)
{
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    QWidget* tree = frame->m_wndOuterSplitter.GetPane(0, 0);
    QWidget* list = frame->m_wndInnerSplitter.GetPane(0, 0);
    QWidget* panel = frame->m_wndInnerSplitter.GetPane(1, 0);
    Focus(list);
    const struct {
        Qt::KeyboardModifiers modifiers;
        QWidget* expected;
    } steps[] = {
        {Qt::NoModifier, panel},   {Qt::NoModifier, tree},     {Qt::NoModifier, list},
        {Qt::ShiftModifier, tree}, {Qt::ShiftModifier, panel},
    };
    for (const auto& step : steps) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, step.modifiers);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(focus == step.expected || step.expected->isAncestorOf(focus)) << focus->objectName().toStdString();
        EXPECT_EQ(dynamic_cast<QWidget*>(frame->GetActiveView()), step.expected);
    }
}

TEST_F(MainWindowTest, AnAcceleratorWinsOverTheFocusedEdit)
{
    ASSERT_TRUE(Start());
    auto* list = dynamic_cast<CTarveloView*>(Frame()->m_wndInnerSplitter.GetPane(0, 0));
    auto* edit = new QLineEdit(QStringLiteral("a.wav"), list->viewport());
    edit->show();
    QApplication::clipboard()->setText(QStringLiteral("before"));
    Focus(edit);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_EQ(edit->text(), QStringLiteral("a.wav"));
    EXPECT_TRUE(m_messages.empty());
}

// A frame whose client area is exactly clientHeight pixels high when it is created, and wide
// enough for the tree's 300 pixels beside the whole panel (a narrower one takes the panel's
// room from the tree: tests/gui/screen).
class SizedFrame : public CMainFrame {
public:
    explicit SizedFrame(int clientHeight) : m_clientHeight(clientHeight) {}
    BOOL PreCreateWindow(CREATESTRUCT& cs) override
    {
        cs.cx = 1000;
        cs.cy = m_clientHeight + menuBar()->sizeHint().height();
        return CMainFrame::PreCreateWindow(cs);
    }

private:
    int m_clientHeight;
};

TEST_F(MainWindowTest, ClientAreaOf640GivesThePanelItsTemplateAndTheListTheRest)
{
    m_app = std::make_unique<CTarveloApp>();
    CSingleDocTemplate docTemplate(
        IDR_MAINFRAME, [] { return new CTarveloDoc; }, [] { return new SizedFrame(640); },
        []() -> CView* { return new CTarveloView; });
    ASSERT_NE(docTemplate.OpenDocumentFile(QString()), nullptr);
    auto* frame = dynamic_cast<SizedFrame*>(docTemplate.GetFrame());
    ASSERT_NE(frame, nullptr);
    auto* panel = dynamic_cast<CAudioControls*>(frame->m_wndInnerSplitter.GetPane(1, 0));
    ASSERT_NE(panel, nullptr);
    // The template's height in the panel's own font, not the 50 pixels of the Windows font.
    const int panelHeight = panel->GetTotalSize().cy;
    EXPECT_GT(panelHeight, 50);

    int ideal = 0;
    int minimum = 0;
    frame->m_wndInnerSplitter.GetRowInfo(0, ideal, minimum);
    EXPECT_EQ(ideal, 640 - panelHeight - 90);
    frame->m_wndInnerSplitter.GetRowInfo(1, ideal, minimum);
    EXPECT_EQ(ideal, panelHeight);
    EXPECT_GE(minimum, panelHeight);
    frame->m_wndOuterSplitter.GetColumnInfo(0, ideal, minimum);
    EXPECT_EQ(ideal, 300);
    // On the screen: the list keeps its ideal height, the panel takes what the bars leave.
    const auto listHeight = [&] { return frame->m_wndInnerSplitter.GetPane(0, 0)->height(); };
    const auto treeWidth = [&] { return frame->m_wndOuterSplitter.GetPane(0, 0)->width(); };
    (void)QTest::qWaitFor([&] { return listHeight() == 640 - panelHeight - 90 && treeWidth() == 300; }, 2000);
    EXPECT_EQ(listHeight(), 640 - panelHeight - 90);
    EXPECT_EQ(treeWidth(), 300);
    docTemplate.CloseAllDocuments();
    m_app.reset();
}

// Also run with QT_SCALE_FACTOR=2 (see CMakeLists.txt).
TEST_F(MainWindowTest, PanelShowsItsButtonsWholeOrScrollsToThemAtEverySize)
{
    ASSERT_TRUE(Start());
    if (const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR"); !scale.isEmpty()) {
        ASSERT_EQ(Frame()->devicePixelRatio(), scale.toDouble()) << "the scale factor takes effect";
    }
    auto* panel = dynamic_cast<CAudioControls*>(Frame()->m_wndInnerSplitter.GetPane(1, 0));
    QWidget* list = Frame()->m_wndInnerSplitter.GetPane(0, 0);
    ASSERT_TRUE(panel && list);
    const CSize form = panel->GetTotalSize();

    // The last row comes back to the first: a window that shrank gives the list its room back.
    const QSize sizes[] = {{960, 600}, {1280, 800}, {500, 300}, {960, 600}};
    std::vector<int> listHeights;
    for (const QSize& size : sizes) {
        const std::string name = std::to_string(size.width()) + "x" + std::to_string(size.height());
        Frame()->resize(size);
        QCoreApplication::processEvents();
        listHeights.push_back(list->height());
        EXPECT_GT(list->height(), 0) << name;
        // The list gives way first: the panel keeps its template's height, so only a pane
        // narrower than the template scrolls, and only sideways.
        EXPECT_GE(panel->height(), form.cy) << name;
        EXPECT_EQ(panel->horizontalScrollBar()->isVisible(), panel->width() < form.cx) << name;
        EXPECT_FALSE(panel->verticalScrollBar()->isVisible()) << name;
        for (UINT id : {IDC_BACKWARD, IDC_REWIND, IDC_PLAY, IDC_FORWARD, IDC_RANDOMPICK}) {
            QWidget* button = panel->GetDlgItem(id);
            ASSERT_NE(button, nullptr) << id;
            panel->ensureWidgetVisible(button, 0, 0);
            EXPECT_EQ(shownPart(button), QRect(button->mapTo(Frame(), QPoint(0, 0)), button->size()))
                << name << " button " << id;
        }
    }
    EXPECT_EQ(listHeights.back(), listHeights.front());
}

TEST_F(MainWindowTest, SplitMovesTheActivePanesSplitBarWithTheKeyboard)
{
    ASSERT_TRUE(Start());
    CSplitterWnd& inner = Frame()->m_wndInnerSplitter;
    QWidget* list = inner.GetPane(0, 0);
    const struct {
        Qt::Key finish;
        int moved;
    } cases[] = {{Qt::Key_Return, 16}, {Qt::Key_Escape, 0}};
    for (const auto& c : cases) {
        Focus(list);
        const int before = inner.sizes().at(0);
        Frame()->RouteCommand(ID_WINDOW_SPLIT);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), c.finish);
        EXPECT_EQ(inner.sizes().at(0), before + c.moved) << c.finish;
        EXPECT_EQ(QApplication::focusWidget(), list) << c.finish;
    }
}
