// The transport panel in the real main window, with the test audio device's manual clock:
// the position ticks, the end of a file, seeking by releasing the slider, and the keys.

#include "tests/support/started_player.h"

#include "panes/dir_tree.h"
#include "res/resource_ids.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <chrono>

using namespace std::chrono_literals;
using tarvelo::waveout::Call;

namespace {

class TransportPanelTest : public StartedPlayer {
protected:
    // The slider follows the device while the timer runs: true when it has reached pos.
    bool SliderReaches(int pos)
    {
        return QTest::qWaitFor([&] { return Slider()->value() == pos; }, 1000);
    }

    // A release of the slider at pos, as a drag of the thumb ends.
    void ReleaseSliderAt(int pos)
    {
        Slider()->setSliderDown(true);
        Slider()->setValue(pos);
        Slider()->setSliderDown(false);
    }
};

TEST_F(TransportPanelTest, TemplateControlsTakeNoTabStopAndTheSliderCountsMilliseconds)
{
    for (UINT id : {IDC_SLIDER, IDC_PLAY, IDC_BACKWARD, IDC_RANDOMPICK, IDC_FORWARD, IDC_REWIND}) {
        QWidget* control = Panel()->GetDlgItem(id);
        ASSERT_NE(control, nullptr) << id;
        EXPECT_FALSE(control->focusPolicy() & Qt::TabFocus) << id;
    }
    ListFiles(1, 3000);
    Click(IDC_PLAY);
    EXPECT_EQ(Slider()->minimum(), 0);
    EXPECT_EQ(Slider()->maximum(), 3000);
}

TEST_F(TransportPanelTest, ButtonsReachTheDocument)
{
    ListFiles(3, 3000);
    const struct {
        UINT button;
        LONG current;  // after the click, from entry 1
        const char* caption;
        int sessions;
    } cases[] = {
        {IDC_PLAY, 1, "Pause", 1},
        {IDC_REWIND, 1, "Play", 0},
        {IDC_FORWARD, 2, "Play", 0},
        {IDC_BACKWARD, 0, "Play", 0},
    };
    for (const auto& c : cases) {
        Doc().SetCurrent(1);
        Click(c.button);
        EXPECT_EQ(Doc().m_nCurrent, c.current) << c.button;
        EXPECT_EQ(ButtonCaption(), QString::fromUtf8(c.caption)) << c.button;
        EXPECT_EQ(m_device.openSessions(), c.sessions) << c.button;
    }
    Doc().SetCurrent(1);
    Click(IDC_RANDOMPICK);
    EXPECT_EQ(m_device.openSessions(), 1) << "Random Pick plays";
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(TransportPanelTest, TicksMoveTheThumbUntilTheEndStopsOrRepeats)
{
    ListFiles(1, 3000);
    for (const bool repeat : {false, true}) {
        SCOPED_TRACE(repeat ? "repeat on" : "repeat off");
        Doc().OnStop();
        if (bool(Doc().m_bRepeat) != repeat)
            Doc().OnRepeat();
        ASSERT_EQ(bool(Doc().m_bRepeat), repeat);
        Click(IDC_PLAY);
        ASSERT_EQ(ButtonCaption(), QStringLiteral("Pause"));
        const int opensBefore = m_device.count(Call::Open);

        m_device.advance(1000ms);
        EXPECT_TRUE(SliderReaches(1000));
        m_device.advance(1950ms);
        EXPECT_TRUE(SliderReaches(2950));
        EXPECT_EQ(m_device.count(Call::Open), opensBefore);
        m_device.advance(100ms);  // the device holds at the end of the data: 3000
        ASSERT_TRUE(SliderReaches(0));
        if (repeat) {
            EXPECT_EQ(m_device.count(Call::Open), opensBefore + 1) << "the file starts again";
            EXPECT_EQ(ButtonCaption(), QStringLiteral("Pause"));
            m_device.advance(400ms);
            EXPECT_TRUE(SliderReaches(400)) << "its timer runs";
        } else {
            EXPECT_EQ(m_device.openSessions(), 0);
            EXPECT_EQ(ButtonCaption(), QStringLiteral("Play"));
            AdvanceAndIdle(400ms);
            EXPECT_EQ(Slider()->value(), 0) << "no timer runs";
        }
    }
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(TransportPanelTest, ReleasingTheSliderSeeksAndTheNextPlayGoesOnFromThere)
{
    ListFiles(1, 3000);
    const struct {
        const char* name;
        bool stopFirst;
    } cases[] = {{"while playing", false}, {"after Stop", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Doc().OnStop();
        Doc().m_nLoaded = -1;  // the next Play starts the file afresh
        Click(IDC_PLAY);
        m_device.advance(500ms);
        ASSERT_TRUE(SliderReaches(500));
        if (c.stopFirst) {
            Click(IDC_REWIND);
            ASSERT_EQ(Slider()->value(), 0);
        }

        ReleaseSliderAt(1500);
        EXPECT_EQ(ButtonCaption(), QStringLiteral("Play"));
        EXPECT_TRUE(Doc().m_bPaused);
        EXPECT_EQ(Doc().m_dwPausePosition, 1500u);
        EXPECT_EQ(Doc().m_nLoaded, Doc().m_nCurrent);
        EXPECT_EQ(QApplication::focusWidget(), List()) << "the list takes the keyboard";
        AdvanceAndIdle(300ms);
        EXPECT_EQ(Slider()->value(), 1500) << "the seek stopped the timer";

        Click(IDC_PLAY);
        EXPECT_EQ(ButtonCaption(), QStringLiteral("Pause"));
        EXPECT_EQ(Slider()->maximum(), 3000) << "the range of the file's first start";
        m_device.advance(200ms);
        EXPECT_TRUE(SliderReaches(1700)) << "playing on from 1 500 ms";
    }
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(TransportPanelTest, AClickInTheChannelSeeksWhereItMovedTheThumb)
{
    ListFiles(1, 3000);
    Click(IDC_PLAY);
    m_device.advance(100ms);
    ASSERT_TRUE(SliderReaches(100));
    // Far right of the thumb: the trackbar pages a fifth of its range towards the click.
    QTest::mouseClick(Slider(), Qt::LeftButton, {}, QPoint(Slider()->width() - 3, Slider()->height() / 2));
    EXPECT_EQ(Slider()->value(), 700);
    EXPECT_EQ(ButtonCaption(), QStringLiteral("Play"));
    EXPECT_EQ(Doc().m_dwPausePosition, 700u);
    EXPECT_TRUE(m_device.paused());
    Click(IDC_PLAY);
    m_device.advance(100ms);
    EXPECT_TRUE(SliderReaches(800));
}

// While the user holds the mouse on the slider, the ticks leave the thumb alone: the release
// seeks to where the user put it, not to where the play position has since moved it.
TEST_F(TransportPanelTest, AThumbHeldWhilePlayingSeeksWhereTheUserLetsItGo)
{
    ListFiles(1, 3000);
    QStyleOptionSlider option;
    option.initFrom(Slider());
    const auto handleCentre = [&] {
        option.sliderPosition = option.sliderValue = Slider()->value();
        option.minimum = Slider()->minimum();
        option.maximum = Slider()->maximum();
        return Slider()
            ->style()
            ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, Slider())
            .center();
    };
    const struct {
        const char* name;
        bool onThumb;  // a drag of the thumb, else a press in the channel right of it
    } cases[] = {{"a drag of the thumb", true}, {"a press in the channel", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Doc().OnStop();
        Doc().m_nLoaded = -1;
        Click(IDC_PLAY);
        m_device.advance(400ms);
        ASSERT_TRUE(SliderReaches(400));

        const QPoint from = c.onThumb ? handleCentre() : QPoint(Slider()->width() - 3, Slider()->height() / 2);
        QTest::mousePress(Slider(), Qt::LeftButton, {}, from);
        if (c.onThumb)
            QTest::mouseMove(Slider(), QPoint(Slider()->width() * 3 / 4, from.y()));
        const int held = Slider()->value();
        ASSERT_GT(held, 800) << "the thumb moved well past the play position";
        AdvanceAndIdle(500ms);
        EXPECT_EQ(Slider()->value(), held) << "the ticks leave a held thumb alone";
        QTest::mouseRelease(Slider(), Qt::LeftButton, {},
                            c.onThumb ? QPoint(Slider()->width() * 3 / 4, from.y()) : from);

        EXPECT_EQ(Doc().m_dwPausePosition, DWORD(held));
        EXPECT_EQ(ButtonCaption(), QStringLiteral("Play"));
        Click(IDC_PLAY);
        m_device.advance(100ms);
        EXPECT_TRUE(SliderReaches(held + 100)) << "playing on from the release";
    }
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(TransportPanelTest, KeysOnThePanel)
{
    ListFiles(3, 3000);
    auto* tree = dynamic_cast<CDirTree*>(Doc().FindDirectoryTree());
    ASSERT_NE(tree, nullptr);
    // In a window too narrow for the template the panel scrolls sideways; its keys still
    // belong to the player and move nothing.
    Frame()->resize(500, 300);
    QCoreApplication::processEvents();
    QScrollBar* sideways = Panel()->horizontalScrollBar();
    ASSERT_TRUE(sideways->isVisible());
    sideways->setValue(sideways->maximum() / 2);
    const int scrolled = sideways->value();
    ASSERT_GT(scrolled, 0);
    const struct {
        Qt::Key key;
        LONG current;  // from entry 1
        const char* caption;
        bool treeFocused;
    } cases[] = {
        {Qt::Key_PageUp, 0, "Play", false}, {Qt::Key_Up, 0, "Play", false},     {Qt::Key_PageDown, 2, "Play", false},
        {Qt::Key_Down, 2, "Play", false},   {Qt::Key_Right, 1, "Pause", false}, {Qt::Key_Left, 1, "Play", true},
        {Qt::Key_Home, 1, "Play", false},
    };
    for (const auto& c : cases) {
        Doc().SetCurrent(1);
        Focus(Panel());
        ASSERT_EQ(QApplication::focusWidget(), Panel());
        QTest::keyClick(Panel(), c.key);
        EXPECT_EQ(Doc().m_nCurrent, c.current) << c.key;
        EXPECT_EQ(ButtonCaption(), QString::fromUtf8(c.caption)) << c.key;
        EXPECT_EQ(QApplication::focusWidget() == tree, c.treeFocused) << c.key;
        EXPECT_EQ(sideways->value(), scrolled) << c.key;
    }
}

TEST_F(TransportPanelTest, OnePositionFailureGivesOneReportAndStopsTheTimer)
{
    ListFiles(1, 3000);
    Click(IDC_PLAY);
    m_device.advance(500ms);
    ASSERT_TRUE(SliderReaches(500));

    // Each report waits for the user while the timer goes on: the user's reading time.
    setMessageBoxHook([this](const MessageBoxRequest& request) {
        m_messages.push_back(request);
        QTest::qWait(300);
        return IDOK;
    });
    m_device.failAlways(Call::Position, MMSYSERR_ERROR);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_messages.empty(); }, 5000)) << "the failed read is reported";
    // A timer still running would report again at its next ticks.
    LetTicksPass();
    EXPECT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(Slider()->value(), 0) << "a failed read shows at the slider's start";

    m_device.clearFailures();
    AdvanceAndIdle(500ms);
    EXPECT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(Slider()->value(), 0) << "the timer has stopped";
}

}  // namespace
