// The window messages: Qt's key, mouse and wheel events at a view of the test's own become
// the platform's handlers with their codes, flags and points, and a trackbar's release
// becomes one notification to its parent.

#include "platform/framework/controls.h"
#include "platform/framework/dialog_template.h"
#include "platform/framework/scrollview.h"
#include "platform/framework/virtual_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// One call of a handler as the view saw it.
struct Message {
    std::string handler;
    int code = 0;  // the virtual key, the character or the wheel's delta; 0 for a click
    UINT repeat = 0;
    UINT flags = 0;
    CPoint point;
    bool operator==(const Message&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Message& m)
{
    return os << m.handler << "(" << m.code << ", repeat " << m.repeat << ", flags 0x" << std::hex << m.flags
              << std::dec << ", " << m.point.x << "," << m.point.y << ")";
}

Message key(const char* handler, int code, UINT flags = 0, UINT repeat = 1)
{
    return Message{handler, code, repeat, flags, {}};
}

Message click(const char* handler, UINT flags, CPoint point)
{
    return Message{handler, 0, 0, flags, point};
}

class RecordingView : public CScrollView {
public:
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override
    {
        messages.push_back(Message{"OnKeyDown", int(nChar), nRepCnt, nFlags, {}});
        if (passOn)
            CScrollView::OnKeyDown(nChar, nRepCnt, nFlags);
    }
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override
    {
        messages.push_back(Message{"OnChar", int(nChar), nRepCnt, nFlags, {}});
        if (passOn)
            CScrollView::OnChar(nChar, nRepCnt, nFlags);
    }
    void OnLButtonDown(UINT nFlags, CPoint point) override
    {
        messages.push_back(click("OnLButtonDown", nFlags, point));
        if (passOn)
            CScrollView::OnLButtonDown(nFlags, point);
    }
    void OnLButtonDblClk(UINT nFlags, CPoint point) override
    {
        messages.push_back(click("OnLButtonDblClk", nFlags, point));
    }
    void OnRButtonDown(UINT nFlags, CPoint point) override
    {
        messages.push_back(click("OnRButtonDown", nFlags, point));
    }
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override
    {
        messages.push_back(Message{"OnMouseWheel", zDelta, 0, nFlags, pt});
        return CScrollView::OnMouseWheel(nFlags, zDelta, pt);
    }
    BOOL OnMouseHWheel(UINT nFlags, short zDelta, CPoint pt) override
    {
        messages.push_back(Message{"OnMouseHWheel", zDelta, 0, nFlags, pt});
        return CScrollView::OnMouseHWheel(nFlags, zDelta, pt);
    }

    std::vector<Message> messages;
    bool passOn = false;  // the handlers call their base: the widget's own handling follows
    int widgetKeys = 0;   // keys that reached the widget's own handling

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        ++widgetKeys;
        CScrollView::keyPressEvent(event);
    }
};

class WindowMessagesTest : public testing::Test {
protected:
    // A view scrolled away from its origin, so that a client point is not a content point.
    void SetUp() override
    {
        m_view.resize(300, 200);
        m_view.SetScrollSizes(MM_TEXT, CSize{1000, 2000});
        m_view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
        m_view.ScrollToPosition(kScrolled);
        ASSERT_EQ(m_view.GetScrollPosition(), kScrolled);
    }

    std::vector<Message> Take() { return std::exchange(m_view.messages, {}); }

    static constexpr CPoint kScrolled{40, 100};
    RecordingView m_view;
};

TEST_F(WindowMessagesTest, AKeyIsItsVirtualKeyThenEachCharacterItTypes)
{
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* text;  // as the keyboard gives it
        bool autoRepeat;
        int count;
        std::vector<Message> expected;
    } cases[] = {
        {Qt::Key_Return, {}, "\r", false, 1, {key("OnKeyDown", VK_RETURN), key("OnChar", 13)}},
        {Qt::Key_Enter,
         Qt::KeypadModifier,
         "\r",
         false,
         1,
         {key("OnKeyDown", VK_RETURN, KF_EXTENDED), key("OnChar", 13, KF_EXTENDED)}},
        {Qt::Key_Escape, {}, "\x1b", false, 1, {key("OnKeyDown", VK_ESCAPE), key("OnChar", 27)}},
        {Qt::Key_Backspace, {}, "\b", false, 1, {key("OnKeyDown", VK_BACK), key("OnChar", 8)}},
        {Qt::Key_Space, {}, " ", false, 1, {key("OnKeyDown", VK_SPACE), key("OnChar", 32)}},
        {Qt::Key_A, {}, "a", false, 1, {key("OnKeyDown", 'A'), key("OnChar", 'a')}},
        {Qt::Key_A, Qt::ShiftModifier, "A", false, 1, {key("OnKeyDown", 'A'), key("OnChar", 'A')}},
        {Qt::Key_X,
         Qt::AltModifier,
         "x",
         false,
         1,
         {key("OnKeyDown", 'X', KF_ALTDOWN), key("OnChar", 'x', KF_ALTDOWN)}},
        {Qt::Key_7, Qt::KeypadModifier, "7", false, 1, {key("OnKeyDown", VK_NUMPAD0 + 7), key("OnChar", '7')}},
        {Qt::Key_Left, {}, "", false, 1, {key("OnKeyDown", VK_LEFT, KF_EXTENDED)}},
        {Qt::Key_Left, Qt::KeypadModifier, "", false, 1, {key("OnKeyDown", VK_LEFT)}},
        {Qt::Key_Delete, {}, "\x7f", false, 1, {key("OnKeyDown", VK_DELETE, KF_EXTENDED)}},
        {Qt::Key_F5, {}, "", false, 1, {key("OnKeyDown", VK_F5)}},
        {Qt::Key_Down, {}, "", true, 3, {key("OnKeyDown", VK_DOWN, KF_EXTENDED | KF_REPEAT, 3)}},
        // No virtual key here: the characters alone, one message for each UTF-16 unit.
        {Qt::Key_Exclam, Qt::ShiftModifier, "!", false, 1, {key("OnChar", '!')}},
        {Qt::Key_unknown, {}, "\xF0\x9F\x8E\xB5", false, 1, {key("OnChar", 0xD83C), key("OnChar", 0xDFB5)}},
    };
    for (const auto& c : cases) {
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, QString::fromUtf8(c.text), c.autoRepeat, c.count);
        QApplication::sendEvent(&m_view, &press);
        EXPECT_EQ(Take(), c.expected) << "Qt key 0x" << std::hex << c.key;
    }
}

TEST_F(WindowMessagesTest, AKeyGoesOnToTheWidgetOnlyWhenTheHandlerCallsItsBase)
{
    for (const bool passOn : {false, true}) {
        m_view.passOn = passOn;
        m_view.widgetKeys = 0;
        QTest::keyClick(&m_view, Qt::Key_Down);
        EXPECT_EQ(Take(), std::vector<Message>{key("OnKeyDown", VK_DOWN, KF_EXTENDED)}) << passOn;
        EXPECT_EQ(m_view.widgetKeys, passOn ? 1 : 0) << passOn;
        // Qt's scroll area would move a line for the arrow: a scroll view's keys are its
        // pane's, and scroll nothing by themselves.
        EXPECT_EQ(m_view.GetScrollPosition(), kScrolled) << passOn;
    }
}

TEST_F(WindowMessagesTest, ClicksCarryTheirButtonsAndKeysAndTheViewportsPoint)
{
    const QPoint at(30, 40);
    const CPoint client{30, 40};  // the viewport's, whatever the scroll position
    const struct {
        const char* name;
        bool doubleClick;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        std::vector<Message> expected;
    } cases[] = {
        {"left", false, Qt::LeftButton, {}, {click("OnLButtonDown", MK_LBUTTON, client)}},
        {"shift+ctrl left",
         false,
         Qt::LeftButton,
         Qt::ShiftModifier | Qt::ControlModifier,
         {click("OnLButtonDown", MK_LBUTTON | MK_SHIFT | MK_CONTROL, client)}},
        {"left double",
         true,
         Qt::LeftButton,
         {},
         {click("OnLButtonDown", MK_LBUTTON, client), click("OnLButtonDblClk", MK_LBUTTON, client)}},
        {"ctrl right",
         false,
         Qt::RightButton,
         Qt::ControlModifier,
         {click("OnRButtonDown", MK_RBUTTON | MK_CONTROL, client)}},
        {"right double", true, Qt::RightButton, {}, {click("OnRButtonDown", MK_RBUTTON, client)}},
        {"middle", false, Qt::MiddleButton, {}, {}},
    };
    for (const auto& c : cases) {
        QTest::mouseClick(m_view.viewport(), c.button, c.modifiers, at);
        // The second press of a double-click arrives as the double-click alone.
        if (c.doubleClick) {
            QTest::mouseDClick(m_view.viewport(), c.button, c.modifiers, at);
            QTest::mouseRelease(m_view.viewport(), c.button, c.modifiers, at);
        }
        EXPECT_EQ(Take(), c.expected) << c.name;
    }
    // Passed on, the press goes from the viewport to the scroll area: it is no second message.
    m_view.passOn = true;
    QTest::mouseClick(m_view.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(Take(), std::vector<Message>{click("OnLButtonDown", MK_LBUTTON, client)});
    EXPECT_EQ(m_view.GetScrollPosition(), kScrolled);
}

TEST_F(WindowMessagesTest, TheWheelsGiveTheirDeltasAndTheScreenPointAndTheScrollViewScrollsNothing)
{
    const QPointF at(50, 60);
    const QPoint global = m_view.viewport()->mapToGlobal(at).toPoint();
    const CPoint screen{global.x(), global.y()};
    const auto wheel = [&](const char* handler, int delta, UINT flags) {
        return Message{handler, delta, 0, flags, screen};
    };
    const struct {
        QPoint angle;
        Qt::MouseButtons buttons;
        Qt::KeyboardModifiers modifiers;
        std::vector<Message> expected;
    } cases[] = {
        {{0, 240}, {}, {}, {wheel("OnMouseWheel", 240, 0)}},
        {{0, -120}, {}, Qt::ControlModifier, {wheel("OnMouseWheel", -120, MK_CONTROL)}},
        {{0, 60}, Qt::LeftButton, {}, {wheel("OnMouseWheel", 60, MK_LBUTTON)}},
        // Sideways to the left, as Qt counts it.
        {{120, 0}, {}, {}, {wheel("OnMouseHWheel", -120, 0)}},
        {{-120, 240}, {}, {}, {wheel("OnMouseWheel", 240, 0), wheel("OnMouseHWheel", 120, 0)}},
    };
    for (const auto& c : cases) {
        QWheelEvent wheel(at, m_view.viewport()->mapToGlobal(at), QPoint(), c.angle, c.buttons, c.modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_view.viewport(), &wheel);
        EXPECT_EQ(Take(), c.expected) << c.angle.x() << "," << c.angle.y();
        EXPECT_EQ(m_view.GetScrollPosition(), kScrolled) << c.angle.x() << "," << c.angle.y();
    }
}

constexpr UINT kTrackbar = 3001;
constexpr DialogControl kTrackbarControls[] = {
    {kTrackbar, ControlKind::Trackbar, nullptr, 5, 5, 200, 20, 0, 0},
};
constexpr DialogTemplate kTrackbarDialog = {9001, nullptr, "MS Shell Dlg", 8, 210, 30, 0, kTrackbarControls};

TEST(TrackbarNotificationTest, EveryReleaseOfTheMouseNotifiesOnceAndTheTrackbarHoldsTheMouseUntilThen)
{
    QWidget form;
    form.resize(buildDialogControls(&form, kTrackbarDialog));
    std::vector<std::pair<UINT, UINT>> notifications;
    connectDialogNotifications(&form, kTrackbarDialog,
                               [&](UINT id, UINT code) { notifications.emplace_back(id, code); });
    auto* slider = qobject_cast<QSlider*>(findDialogItem(&form, kTrackbar));
    ASSERT_NE(slider, nullptr);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    CSliderCtrl trackbar(slider);
    trackbar.SetRangeMin(0);
    trackbar.SetRangeMax(1000);

    const auto thumb = [&] {
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = option.sliderValue = slider->value();
        return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider).center();
    };
    const QPoint channel(slider->width() - 3, slider->height() / 2);
    const std::vector<std::pair<UINT, UINT>> once{{kTrackbar, NM_RELEASEDCAPTURE}};
    const struct {
        const char* name;
        bool onThumb;  // else a click in the channel, right of the thumb
    } cases[] = {{"a click in the channel", false}, {"a drag of the thumb", true}};
    for (const auto& c : cases) {
        notifications.clear();
        trackbar.SetPos(0);
        const QPoint from = c.onThumb ? thumb() : channel;
        QTest::mousePress(slider, Qt::LeftButton, {}, from);
        const QPoint to = c.onThumb ? QPoint(slider->width() * 3 / 4, from.y()) : from;
        if (c.onThumb)
            QTest::mouseMove(slider, to);
        EXPECT_EQ(GetCapture(), slider) << c.name;
        EXPECT_TRUE(notifications.empty()) << c.name;
        QTest::mouseRelease(slider, Qt::LeftButton, {}, to);
        EXPECT_EQ(GetCapture(), nullptr) << c.name;
        EXPECT_EQ(notifications, once) << c.name;
        if (c.onThumb)
            EXPECT_GT(trackbar.GetPos(), 500) << c.name;
        else
            EXPECT_EQ(trackbar.GetPos(), 200) << "a fifth of the range";
    }

    // A drag ended other than by the mouse notifies too; the right button is not the trackbar's.
    notifications.clear();
    slider->setSliderDown(true);
    slider->setSliderDown(false);
    EXPECT_EQ(notifications, once);
    notifications.clear();
    QTest::mouseClick(slider, Qt::RightButton, {}, channel);
    EXPECT_TRUE(notifications.empty());
    EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
