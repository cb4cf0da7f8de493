// What the position timer and the paging keys paint, counted in the real window: a tick that
// moves the thumb by less than a pixel paints nothing, and a key is painted with the next
// paint, never during the key.

#include "tests/support/started_player.h"

#include "res/resource_ids.h"

#include <QApplication>
#include <QSlider>
#include <QTest>

#include <chrono>
#include <map>

using namespace std::chrono_literals;

namespace {

// Every paint event that reaches a widget of the application, by widget.
class PaintCounter : public QObject {
public:
    PaintCounter() { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    int of(const QWidget* widget) const
    {
        const auto it = m_paints.find(widget);
        return it == m_paints.end() ? 0 : it->second;
    }
    const std::map<const QObject*, int>& all() const { return m_paints; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_paints[watched];
        return false;
    }

private:
    std::map<const QObject*, int> m_paints;
};

class PaintCountTest : public StartedPlayer {};

TEST_F(PaintCountTest, TicksPaintTheSliderOnlyWhenItsThumbMovesAndNoOtherControl)
{
    // 2 s of play in ticks of 50 ms: over ten minutes the thumb moves a pixel or two (the
    // slider is a few hundred pixels wide); over three seconds it moves at nearly every tick.
    struct Case {
        int lengthMs;
        int minSliderPaints;
        int maxSliderPaints;
    };
    const Case cases[] = {{600000, 0, 3}, {3000, 20, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lengthMs);
        MakeWav(QStringLiteral("music/long%1.wav").arg(c.lengthMs), c.lengthMs, {1, 1, 8000, 8000, 1, 8});
        Doc().m_strDirectory = QStringLiteral("c:\\music");
        Doc().ScanDirectory();
        Doc().SetCurrent(LONG(Doc().m_fileList.indexOf(QStringLiteral("c:\\music\\long%1.wav").arg(c.lengthMs))));
        Click(IDC_PLAY);
        ASSERT_EQ(Slider()->maximum(), c.lengthMs);
        ASSERT_GT(Slider()->width(), 200) << "a slider of a few hundred pixels";
        LetTicksPass();  // the caption and the range have been painted

        PaintCounter paints;
        for (int tick = 0; tick < 40; ++tick)
            Hear(50ms);
        EXPECT_EQ(Slider()->value(), 2000) << "the slider follows the position, painted or not";
        EXPECT_GE(paints.of(Slider()), c.minSliderPaints);
        EXPECT_LE(paints.of(Slider()), c.maxSliderPaints);
        // Beneath a repainted slider its parents paint too; nothing beside it does.
        for (const auto& [object, count] : paints.all()) {
            const auto* widget = qobject_cast<const QWidget*>(object);
            if (widget && widget != Slider() && !widget->isAncestorOf(Slider()))
                ADD_FAILURE() << widget->metaObject()->className() << " \"" << widget->objectName().toStdString()
                              << "\" painted " << count << " times";
        }
        Doc().OnStop();
    }
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(PaintCountTest, PagingKeysPaintTheListOnceAfterTheKeysNotDuringThem)
{
    ListFiles(100, 1000);
    Focus(List());
    ASSERT_GT(List()->GetRowsPerPage(), 1) << "the list has been painted";
    QWidget* rows = List()->viewport();
    for (const int presses : {1, 3}) {
        SCOPED_TRACE(presses);
        Doc().SetCurrent(0);
        List()->EnsureVisible(0);
        LetTicksPass();
        PaintCounter paints;
        for (int i = 0; i < presses; ++i)
            QTest::keyClick(List(), Qt::Key_PageDown);
        EXPECT_EQ(paints.of(rows), 0) << "painted before the event loop ran";
        EXPECT_EQ(Doc().m_nCurrent, presses * List()->GetRowsPerPage());
        ASSERT_TRUE(QTest::qWaitFor([&] { return paints.of(rows) > 0; }, 2000)) << "never painted";
        LetTicksPass();
        EXPECT_EQ(paints.of(rows), 1) << "the keys' updates merge into one paint";
        // What that paint showed: the new entry in view.
        const int top =
            List()->m_nTopMargin + int(Doc().m_nCurrent) * List()->m_nRowHeight - List()->GetScrollPosition().y;
        EXPECT_GE(top, 0);
        EXPECT_LE(top + List()->m_nRowHeight, rows->height());
    }
}

}  // namespace
