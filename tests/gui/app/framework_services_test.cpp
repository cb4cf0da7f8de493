// The framework's services beneath the panes and dialogs: the About box, data exchange,
// window timers, printing without a printer, the end a signal asks for, and the file
// exception's texts.

#include "tests/support/app_fixture.h"

#include "platform/framework/dialog.h"
#include "platform/framework/dialog_controls.h"
#include "platform/framework/dialog_template.h"
#include "platform/framework/file.h"
#include "platform/framework/scrollview.h"
#include "platform/framework/view.h"
#include "platform/system/file_error.h"
#include "platform/system/settings_store.h"
#include "res/resource_ids.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>

using tarvelo::sys::SettingsStore;

class FrameworkServicesTest : public AppFixture {};

TEST_F(FrameworkServicesTest, AboutShowsTheBoxOfDialog100AndOkClosesIt)
{
    ASSERT_TRUE(Start());
    QString title;
    QStringList texts;
    bool hadIcon = false;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        for (QLabel* label : box->findChildren<QLabel*>()) {
            texts.append(label->text());
            hadIcon = hadIcon || !label->pixmap().isNull();
        }
        auto* ok = qobject_cast<QPushButton*>(findDialogItem(box, IDOK));
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->text(), QStringLiteral("OK"));
        EXPECT_TRUE(ok->isDefault());
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    Frame()->RouteCommand(ID_APP_ABOUT);
    EXPECT_EQ(title, QStringLiteral("About Tarvelo"));
    EXPECT_TRUE(texts.contains(QStringLiteral("Tarvelo Version 1.0")));
    EXPECT_TRUE(hadIcon);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Sends another SIGTERM when the main window gets its first close: a request to end that
// comes while the close of the first one runs.
class SignalAgainOnClose : public QObject {
public:
    int closes = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Close && ++closes == 1)
            raise(SIGTERM);
        return false;
    }
};

// A request to end that comes while a modal dialog waits: the dialog is dismissed and the main
// window closes, as a user would do it; one more while that runs changes nothing.
TEST_F(FrameworkServicesTest, AnEndRequestDismissesTheModalDialogAndClosesTheMainWindow)
{
    ASSERT_TRUE(Start());
    SignalAgainOnClose again;
    Frame()->installEventFilter(&again);
    bool dismissed = true;
    QTimer::singleShot(0, [] { raise(SIGTERM); });
    QTimer::singleShot(10000, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            dismissed = false;
            box->close();
        }
    });
    Frame()->RouteCommand(ID_APP_ABOUT);
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(Frame()->isVisible());
    ASSERT_EQ(again.closes, 1);
    QCoreApplication::processEvents();  // the second request is taken
    EXPECT_EQ(again.closes, 1);
    EXPECT_FALSE(Frame()->isVisible());
}

TEST_F(FrameworkServicesTest, PreviewPagesAreWrittenAtExitOnlyWhenNotZero)
{
    const struct {
        int stored;  // -1: no value
        bool present;
    } cases[] = {{-1, false}, {0, false}, {3, true}};
    for (const auto& c : cases) {
        SettingsStore::removeAll();
        if (c.stored >= 0)
            SettingsStore::writeInt("Settings", "PreviewPages", c.stored);
        ASSERT_TRUE(Start());
        EXPECT_EQ(m_app->m_nNumPreviewPages, qMax(c.stored, 0));
        SettingsStore::removeAll();
        Exit();
        EXPECT_EQ(SettingsStore::readInt("Settings", "PreviewPages", -1), c.present ? c.stored : -1) << c.stored;
    }
}

namespace {

constexpr UINT kEdit = 2001;
constexpr UINT kFirstRadio = 2002;
constexpr UINT kCheck = 2005;
constexpr UINT kSlider = 2006;

constexpr DialogControl kExchangeControls[] = {
    {kEdit, ControlKind::Edit, "", 5, 5, 60, 12, WS_TABSTOP, 0},
    {kFirstRadio, ControlKind::RadioButton, "Low", 5, 20, 40, 10, WS_GROUP, 0},
    {kFirstRadio + 1, ControlKind::RadioButton, "Mid", 5, 30, 40, 10, 0, 0},
    {kFirstRadio + 2, ControlKind::RadioButton, "High", 5, 40, 40, 10, 0, 0},
    {kCheck, ControlKind::CheckBox, "On", 5, 50, 40, 10, WS_GROUP, 0},
    {kSlider, ControlKind::Trackbar, nullptr, 5, 60, 100, 15, 0, 0},
};
constexpr DialogTemplate kExchangeDialog = {9000, "Exchange", "MS Shell Dlg", 8, 120, 80, 0, kExchangeControls};

}  // namespace

// As the C library's scan: blanks skipped, the longest leading number taken, the rest ignored;
// only the first 399 characters are read.
TEST_F(FrameworkServicesTest, FloatTextReadsALeadingNumberAndShowsSixDigits)
{
    QWidget form;
    buildDialogControls(&form, kExchangeDialog);
    auto* edit = qobject_cast<QLineEdit*>(findDialogItem(&form, kEdit));
    ASSERT_NE(edit, nullptr);
    const struct {
        QString text;
        bool accepted;
        float value;
    } cases[] = {
        {"1.5", true, 1.5f},
        {" 2 ", true, 2.0f},
        {"\t-0.25", true, -0.25f},
        {"1e2", true, 100.0f},
        {"2x", true, 2.0f},
        {"1,5", true, 1.0f},
        {".5.5", true, 0.5f},
        // A number cut short is still the number it began with.
        {"0x", true, 0.0f},
        {"0xg", true, 0.0f},
        {"1e+", true, 1.0f},
        {"0x1p3", true, 8.0f},
        {"infi", true, INFINITY},
        {"infinit", true, INFINITY},
        {QString(398, ' ') + "5", true, 5.0f},
        {"x2", false, 7.0f},
        {"abc", false, 7.0f},
        {"", false, 7.0f},
        {"-", false, 7.0f},
        {".e1", false, 7.0f},
        {QString(399, ' ') + "5", false, 7.0f},
    };
    for (const auto& c : cases) {
        const std::string name =
            c.text.size() > 20 ? std::to_string(c.text.size()) + " characters" : c.text.toStdString();
        m_messages.clear();
        edit->setText(c.text);
        float value = 7.0f;
        CDataExchange dx(&form, TRUE);
        DDX_Text(&dx, kEdit, value);
        EXPECT_EQ(!dx.Failed(), c.accepted) << name;
        EXPECT_FLOAT_EQ(value, c.value) << name;
        ASSERT_EQ(m_messages.size(), c.accepted ? 0u : 1u) << name;
        if (!c.accepted) {
            EXPECT_EQ(m_messages[0].text, QStringLiteral("Please enter a number."));
        }
    }
    const struct {
        float value;
        const char* shown;
    } shown[] = {{1.0f, "1"},     {1.5f, "1.5"}, {0.1f, "0.1"}, {-0.5f, "-0.5"}, {1234567.0f, "1.23457e+06"},
                 {1e-5f, "1e-05"}};
    for (const auto& c : shown) {
        float value = c.value;
        CDataExchange load(&form, FALSE);
        DDX_Text(&load, kEdit, value);
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.shown));
    }
}

TEST_F(FrameworkServicesTest, RadioGroupsCheckBoxesAndSlidersGoBothWays)
{
    QWidget form;
    buildDialogControls(&form, kExchangeDialog);
    int radio = 2, check = 1, slider = 42;
    CDataExchange load(&form, FALSE);
    DDX_Radio(&load, kFirstRadio, radio);
    DDX_Check(&load, kCheck, check);
    DDX_Slider(&load, kSlider, slider);
    EXPECT_TRUE(qobject_cast<QRadioButton*>(findDialogItem(&form, kFirstRadio + 2))->isChecked());
    EXPECT_FALSE(qobject_cast<QRadioButton*>(findDialogItem(&form, kFirstRadio))->isChecked());
    EXPECT_EQ(qobject_cast<QSlider*>(findDialogItem(&form, kSlider))->value(), 42);

    qobject_cast<QRadioButton*>(findDialogItem(&form, kFirstRadio + 2))->setChecked(false);
    qobject_cast<QRadioButton*>(findDialogItem(&form, kFirstRadio))->setChecked(true);
    qobject_cast<QAbstractButton*>(findDialogItem(&form, kCheck))->setChecked(false);
    qobject_cast<QSlider*>(findDialogItem(&form, kSlider))->setValue(7);
    CDataExchange save(&form, TRUE);
    DDX_Radio(&save, kFirstRadio, radio);
    DDX_Check(&save, kCheck, check);
    DDX_Slider(&save, kSlider, slider);
    EXPECT_EQ(radio, 0);
    EXPECT_EQ(check, 0);
    EXPECT_EQ(slider, 7);
}

// A plain check box only reports a click; its state is the program's. A bound slider takes
// a range, and with it a page of a fifth of the range.
TEST_F(FrameworkServicesTest, APlainCheckBoxKeepsItsStateAndABoundSliderTakesItsRange)
{
    QWidget form;
    buildDialogControls(&form, kExchangeDialog);
    form.show();
    auto* box = qobject_cast<QAbstractButton*>(findDialogItem(&form, kCheck));
    ASSERT_NE(box, nullptr);
    int clicks = 0;
    QObject::connect(box, &QAbstractButton::clicked, [&] { ++clicks; });
    for (bool checked : {false, true}) {
        box->setChecked(checked);
        QTest::mouseClick(box, Qt::LeftButton);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
        EXPECT_EQ(box->isChecked(), checked);
    }
    EXPECT_EQ(clicks, 4);

    CSliderCtrl slider;
    CDataExchange bind(&form, FALSE);
    DDX_Control(&bind, kSlider, slider);
    ASSERT_TRUE(slider);
    slider.SetPos(500);
    EXPECT_EQ(slider.GetPos(), 100) << "a trackbar's own range ends at 100";
    slider.SetRange(0, 65535);
    slider.SetPos(34952);
    EXPECT_EQ(slider.GetPos(), 34952);
    EXPECT_EQ(qobject_cast<QSlider*>(findDialogItem(&form, kSlider))->pageStep(), 13107);
}

namespace {

class TimedView : public CScrollView {
public:
    void OnTimer(UINT id) override { ticks.push_back(id); }
    std::vector<UINT> ticks;
};

}  // namespace

TEST_F(FrameworkServicesTest, WindowTimersTickUntilKilled)
{
    TimedView view;
    EXPECT_EQ(view.SetTimer(1, 10), 1u);
    (void)QTest::qWaitFor([&] { return view.ticks.size() >= 2; }, 2000);
    ASSERT_GE(view.ticks.size(), 2u);
    EXPECT_EQ(view.ticks.front(), 1u);
    EXPECT_TRUE(view.KillTimer(1));
    EXPECT_FALSE(view.KillTimer(1));
    const auto afterKill = std::ptrdiff_t(view.ticks.size());
    // Six ticks of a second timer of the same period, in which the killed one must not tick.
    EXPECT_EQ(view.SetTimer(2, 10), 2u);
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::count(view.ticks.begin(), view.ticks.end(), 2u) >= 6; }, 2000));
    EXPECT_TRUE(view.KillTimer(2));
    EXPECT_EQ(std::count(view.ticks.begin() + afterKill, view.ticks.end(), 1u), 0);
}

namespace {

// A view drawn on the widget given, or on none (a view whose window is not made yet).
class SurfaceView : public CView {
public:
    explicit SurfaceView(QWidget* surface) : m_surface(surface) {}
    QWidget* GetWidget() override { return m_surface; }

private:
    QWidget* m_surface;
};

}  // namespace

TEST_F(FrameworkServicesTest, ClientPointsGoToTheScreenInEveryFormAndStayPutWithoutASurface)
{
    QWidget window;
    window.setGeometry(140, 90, 200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QPoint origin = window.mapToGlobal(QPoint(0, 0));
    ASSERT_NE(origin, QPoint(0, 0)) << "a window at the screen's corner would show no mapping";

    SurfaceView shown(&window);
    CPoint byReference{5, 7};
    shown.ClientToScreen(byReference);
    EXPECT_EQ(byReference, (CPoint{origin.x() + 5, origin.y() + 7}));
    CPoint byPointer{5, 7};
    shown.ClientToScreen(&byPointer);
    EXPECT_EQ(byPointer, byReference);
    CRect rect{1, 2, 11, 12};
    shown.ClientToScreen(&rect);
    EXPECT_EQ(rect, (CRect{origin.x() + 1, origin.y() + 2, origin.x() + 11, origin.y() + 12}));

    SurfaceView unmade(nullptr);
    CPoint point{5, 7};
    unmade.ClientToScreen(point);
    unmade.ClientToScreen(&point);
    EXPECT_EQ(point, (CPoint{5, 7}));
    CRect unmoved{1, 2, 11, 12};
    unmade.ClientToScreen(&unmoved);
    EXPECT_EQ(unmoved, (CRect{1, 2, 11, 12}));
}

TEST_F(FrameworkServicesTest, ThePrintSwitchesPrintWithoutADialogAndEnd)
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a printer is installed: the print would go to it";
    const QString file = MakeFile(QStringLiteral("list.tvl"));
    // With no printer installed, a direct print becomes a PDF file that replaces nothing.
    const struct {
        QStringList arguments;
        const char* newPdf;  // "" for none
        size_t messages;
    } cases[] = {
        {{QStringLiteral("/p"), file}, "list.pdf", 0},
        {{QStringLiteral("/p"), file}, "list (2).pdf", 0},
        {{QStringLiteral("/pt"), file, QStringLiteral("nowhere")}, "", 1},
    };
    QTemporaryDir home;
    const ScopedEnv homeFolder("HOME", home.path().toUtf8().constData());
    auto pdfsInHome = [&] { return QDir(home.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files); };
    for (const auto& c : cases) {
        const QStringList before = pdfsInHome();
        m_messages.clear();
        EXPECT_FALSE(Start(c.arguments));
        Exit();
        QStringList added = pdfsInHome();
        for (const QString& old : before)
            added.removeOne(old);
        const QStringList expected = *c.newPdf ? QStringList{QString::fromUtf8(c.newPdf)} : QStringList{};
        EXPECT_EQ(added, expected) << c.arguments.join(' ').toStdString();
        for (const QString& pdf : added)
            EXPECT_GT(QFileInfo(QDir(home.path()).filePath(pdf)).size(), 0);
        EXPECT_EQ(m_messages.size(), c.messages);
    }
}

TEST(FileException, EachCauseHasItsTextWithThePath)
{
    using Cause = tarvelo::sys::FileException;
    const struct {
        int cause;
        const char* text;
    } cases[] = {
        {Cause::fileNotFound, "c:\\a %1.wav was not found."},
        {Cause::badPath, "c:\\a %1.wav contains an invalid path."},
        {Cause::accessDenied, "Access to c:\\a %1.wav was denied."},
        {Cause::sharingViolation, "A sharing violation occurred while accessing c:\\a %1.wav."},
        {Cause::lockViolation, "A locking violation occurred while accessing c:\\a %1.wav."},
        {Cause::hardIO, "A hardware I/O error was reported while accessing c:\\a %1.wav."},
        {Cause::diskFull, "An unknown error occurred while accessing c:\\a %1.wav."},
        {Cause::genericException, "An unknown error occurred while accessing c:\\a %1.wav."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CFileException(c.cause, 0, QStringLiteral("c:\\a %1.wav")).GetErrorMessage(),
                  QString::fromUtf8(c.text))
            << c.cause;
    // Too long is an invalid path by its cause; its words say what is wrong with it.
    EXPECT_EQ(CFileException(Cause::badPath, ENAMETOOLONG, QStringLiteral("c:\\a.wav")).GetErrorMessage(),
              QStringLiteral("A file name or path was too long for the file system while accessing c:\\a.wav."));
}
