// The window at its default size and every dialog on a screen of 1280 x 800 device pixels,
// at the device pixel ratio the run was started with (QT_SCALE_FACTOR 1, 1.5 and 2, see
// CMakeLists.txt): the panel's five buttons, the list's rows and the dialogs show whole,
// with no scroll bar needed to reach any of them.

#include "tests/support/shown_part.h"
#include "tests/support/modal_dialog.h"
#include "tests/support/started_player.h"

#include "panes/dir_tree.h"
#include "res/resource_ids.h"

#include <QAbstractButton>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSplitterHandle>
#include <QTest>

namespace {

constexpr UINT kPanelButtons[] = {IDC_BACKWARD, IDC_REWIND, IDC_PLAY, IDC_FORWARD, IDC_RANDOMPICK};

QRect wholeRect(const QWidget* widget)
{
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

QRect availableArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The caption as it is drawn: without its mnemonic marks.
QString shownText(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
}

class ScreenFitTest : public StartedPlayer {
protected:
    void SetUp() override
    {
        StartedPlayer::SetUp();
        if (HasFatalFailure())
            return;
        // The run's own screen and ratio, or the checks would prove nothing about them.
        const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
        ASSERT_DOUBLE_EQ(Frame()->devicePixelRatio(), scale.toDouble());
        ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size() * Frame()->devicePixelRatio(), QSize(1280, 800));
        QCoreApplication::processEvents();
    }

    QWidget* Tree() const { return Frame()->m_wndOuterSplitter.GetPane(0, 0); }

    // Every button of the panel shows whole, without a scroll bar.
    void ExpectPanelWhole(const std::string& where) const
    {
        EXPECT_FALSE(Panel()->horizontalScrollBar()->isVisible()) << where;
        EXPECT_FALSE(Panel()->verticalScrollBar()->isVisible()) << where;
        for (UINT id : kPanelButtons) {
            const QWidget* button = Panel()->GetDlgItem(id);
            ASSERT_NE(button, nullptr) << id;
            EXPECT_EQ(shownPart(button), wholeRect(button)) << where << ": button " << id;
        }
        EXPECT_EQ(shownPart(Slider()), wholeRect(Slider())) << where;
    }
};

TEST_F(ScreenFitTest, DefaultWindowFitsTheScreenWithThePanelAndRowsOfTheListWhole)
{
    EXPECT_TRUE(availableArea().contains(Frame()->frameGeometry()));
    ExpectPanelWhole("default size");
    EXPECT_GT(Tree()->width(), 0);

    ListFiles(10, 100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return List()->m_nRowHeight > 0; }, 2000)) << "the list was painted";
    // A row holds the whole cell of its file name, and the pane shows several rows.
    EXPECT_GE(List()->m_nRowHeight, List()->m_fontList.cellHeight());
    EXPECT_GE(List()->GetRowsPerPage(), 3);
}

// The tree keeps its 300 pixels where the window holds them beside the whole panel; a
// narrower window takes the panel's room from the tree first, and gives it back.
TEST_F(ScreenFitTest, TreeGivesWayToThePanelAndTakesItsWidthBack)
{
    const int asked = Frame()->m_wndOuterSplitter.GetPane(0, 1)->sizeHint().width();
    const int bar = Frame()->m_wndOuterSplitter.handleWidth();
    const int treeLeast = Tree()->minimumWidth();
    const int height = Frame()->height();
    const struct {
        int windowWidth;
        int treeWidth;
        bool panelWhole;
    } cases[] = {
        {300 + bar + asked + 40, 300, true},
        {treeLeast + bar + asked + 20, treeLeast + 20, true},
        // Too narrow for both: the tree keeps its least, the panel scrolls sideways.
        {treeLeast + bar + asked - 30, treeLeast, false},
        {300 + bar + asked, 300, true},
    };
    for (const auto& c : cases) {
        const std::string where = "window " + std::to_string(c.windowWidth);
        Frame()->resize(c.windowWidth, height);
        QCoreApplication::processEvents();
        ASSERT_EQ(Frame()->width(), c.windowWidth) << where;
        EXPECT_EQ(Tree()->width(), c.treeWidth) << where;
        if (c.panelWhole)
            ExpectPanelWhole(where);
        else
            EXPECT_TRUE(Panel()->horizontalScrollBar()->isVisible()) << where;
    }
}

// A split bar the user moved, by mouse or by keyboard, is the tree's width from then on: a
// window too narrow for it takes the room back for the panel, a wider one gives it again.
TEST_F(ScreenFitTest, AMovedSplitBarIsTheTreesWidthThroughResizes)
{
    CSplitterWnd& outer = Frame()->m_wndOuterSplitter;
    const int asked = outer.GetPane(0, 1)->sizeHint().width();
    const int height = Frame()->height();
    const int wide = 300 + outer.handleWidth() + asked + 100;
    enum class Way { mouse, keyboard };
    for (Way way : {Way::mouse, Way::keyboard}) {
        SCOPED_TRACE(way == Way::mouse ? "mouse" : "keyboard");
        Frame()->resize(wide, height);
        QCoreApplication::processEvents();
        ASSERT_EQ(Tree()->width(), 300);
        if (way == Way::mouse) {
            QSplitterHandle* bar = outer.handle(1);
            const QPoint grip = bar->rect().center();
            const QPoint moved = grip - QPoint(60, 0);
            QMouseEvent press(QEvent::MouseButtonPress, grip, bar->mapToGlobal(grip), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QMouseEvent drag(QEvent::MouseMove, moved, bar->mapToGlobal(moved), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QMouseEvent release(QEvent::MouseButtonRelease, moved, bar->mapToGlobal(moved), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(bar, &press);
            QApplication::sendEvent(bar, &drag);
            QApplication::sendEvent(bar, &release);
        } else {
            Focus(Tree());
            Frame()->RouteCommand(ID_WINDOW_SPLIT);
            for (int i = 0; i < 7; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        const int placed = Tree()->width();
        EXPECT_LT(placed, 300);
        EXPECT_GT(placed, 200);
        Frame()->resize(Tree()->minimumWidth() + outer.handleWidth() + asked + 10, height);
        QCoreApplication::processEvents();
        EXPECT_EQ(Tree()->width(), Tree()->minimumWidth() + 10);
        Frame()->resize(wide + 50, height);
        QCoreApplication::processEvents();
        EXPECT_EQ(Tree()->width(), placed);
        // The next case starts from the tree's own width again.
        outer.SetColumnInfo(0, 300, Tree()->minimumWidth());
    }
}

// Each dialog opens on the screen, every control inside it, every caption within its control.
TEST_F(ScreenFitTest, EveryDialogShowsWholeOnTheScreen)
{
    SetPlayList({MakeWav(QStringLiteral("one.wav"), 500)});
    const struct {
        UINT command;
        const char* name;
    } dialogs[] = {
        {ID_OPTIONS_SETSPEED, "rate"},     {ID_OPTIONS_SETPITCH, "pitch"},
        {ID_OPTIONS_SETVOLUME, "volume"},  {ID_HELP_DRIVERINFORMATION, "device information"},
        {ID_HELP_TESTDEVICE, "tone test"}, {ID_OPTIONS_SETEXTERNALCOMMANDPATH, "external command"},
        {ID_APP_ABOUT, "about"},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        EXPECT_TRUE(WithModalDialog(Frame(), d.command, [&](QDialog& dialog) {
            EXPECT_TRUE(availableArea().contains(dialog.frameGeometry()));
            for (QWidget* control : dialog.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                const QString id = control->property("controlId").toString();
                EXPECT_TRUE(dialog.rect().contains(control->geometry())) << id.toStdString();
                QString text;
                if (auto* button = qobject_cast<QAbstractButton*>(control))
                    text = shownText(button->text());
                else if (auto* label = qobject_cast<QLabel*>(control))
                    text = label->text();
                EXPECT_LE(control->fontMetrics().horizontalAdvance(text), control->width())
                    << id.toStdString() << " " << text.toStdString();
            }
            dialog.reject();
        })) << "the dialog opened";
    }
}

}  // namespace
