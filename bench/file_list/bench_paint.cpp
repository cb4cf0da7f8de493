// One paint of the file list with 10, 10 000 and 100 000 entries, and 100 presses of Page Down
// on 100 000 entries (each press and the paints it causes), on a real view on Qt's offscreen
// platform. The anchor is a stock QListView of the same size showing the same names, scrolled
// and selected alike: what Qt's own list costs for the same picture and the same keys.

#include "panes/tarvelo_view.h"
#include "player/tarvelo_doc.h"
#include "platform/framework/messagebox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <QStringListModel>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 400;

QStringList entries(int count)
{
    QStringList list;
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list.append(QStringLiteral("c:\\music\\a rather long file name %1.wav").arg(i));
    return list;
}

// A shown list of count entries, scrolled to its middle.
struct ShownList {
    explicit ShownList(int count)
    {
        doc.AddView(&view);
        doc.m_fileList = entries(count);
        doc.m_nCurrent = count / 2;
        view.resize(kWidth, kHeight);
        view.show();
        view.OnInitialUpdate();
        view.RedrawWindow();
        QCoreApplication::processEvents();
        view.EnsureVisible(count / 2);
    }
    CTarveloDoc doc;
    CTarveloView view;
};

void BM_PaintList(benchmark::State& state)
{
    ShownList list(int(state.range(0)));
    for (auto _ : state)
        list.view.RedrawWindow();
    state.SetLabel("visible rows");
}

// The names the list shows, in a stock list view of the same size, its middle row current.
struct StockList {
    explicit StockList(int count)
    {
        QStringList names;
        for (const QString& entry : entries(count))
            names.append(CTarveloView::FileNameOf(entry));
        model.setStringList(names);
        view.setModel(&model);
        view.resize(kWidth, kHeight);
        view.show();
        QCoreApplication::processEvents();
        const QModelIndex middle = model.index(count / 2);
        view.setCurrentIndex(middle);
        view.scrollTo(middle, QAbstractItemView::PositionAtCenter);
        QCoreApplication::processEvents();
    }
    QStringListModel model;
    QListView view;
};

void BM_PaintStockListView(benchmark::State& state)
{
    StockList list(int(state.range(0)));
    for (auto _ : state) {
        list.view.repaint();
        list.view.viewport()->repaint();
    }
    state.SetLabel("anchor: QListView");
}

constexpr int kPagingEntries = 100000;
constexpr int kPresses = 100;

// A press of Page Down as the window system delivers it, and whatever it left for the event
// loop to do (its paint among it).
void pressPageDown(QWidget* target)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
    QCoreApplication::processEvents();
}

// The list at its first entry, shown and painted, with the keyboard focus.
void toTop(ShownList& list)
{
    list.doc.m_nCurrent = 0;
    list.view.EnsureVisible(0);
    list.view.setFocus();
    QCoreApplication::processEvents();
}

void toTop(StockList& list)
{
    list.view.setCurrentIndex(list.model.index(0));
    list.view.scrollToTop();
    list.view.setFocus();
    QCoreApplication::processEvents();
}

// 100 presses from the top, the list's own or the stock view's.
template <typename List>
void pageDownFromTheTop(benchmark::State& state, const char* label)
{
    List list(kPagingEntries);
    for (auto _ : state) {
        state.PauseTiming();
        toTop(list);
        state.ResumeTiming();
        for (int i = 0; i < kPresses; ++i)
            pressPageDown(&list.view);
    }
    state.SetLabel(label);
}

void BM_PageDownList(benchmark::State& state)
{
    pageDownFromTheTop<ShownList>(state, "100 presses");
}

void BM_PageDownStockListView(benchmark::State& state)
{
    pageDownFromTheTop<StockList>(state, "anchor: QListView, 100 presses");
}

BENCHMARK(BM_PaintList)->Arg(10)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintStockListView)->Arg(10)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageDownList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageDownStockListView)->Unit(benchmark::kMillisecond);

// One paint of each size; fails when a paint leaves the content size short of every row.
int smoke()
{
    for (int count : {10, 10000, 100000}) {
        ShownList list(count);
        list.view.RedrawWindow();
        const int expected = 2 * list.view.m_nTopMargin + count * list.view.m_nRowHeight;
        if (list.view.m_nRowHeight < 1 || list.view.GetTotalSize().cy != expected) {
            std::fprintf(stderr, "%d entries: content %d high, expected %d\n", count, list.view.GetTotalSize().cy,
                         expected);
            return 1;
        }
        std::printf("%d entries: painted, content %d high\n", count, expected);
    }
    // The presses page through the list: each moves the current entry a page on, into view.
    ShownList list(kPagingEntries);
    toTop(list);
    const int page = list.view.GetRowsPerPage();
    for (int i = 0; i < kPresses; ++i)
        pressPageDown(&list.view);
    const int top =
        list.view.m_nTopMargin + int(list.doc.m_nCurrent) * list.view.m_nRowHeight - list.view.GetScrollPosition().y;
    if (page < 1 || list.doc.m_nCurrent != kPresses * page || top < 0 ||
        top + list.view.m_nRowHeight > list.view.viewport()->height()) {
        std::fprintf(stderr, "%d presses of Page Down: entry %ld at %d, expected entry %d in view\n", kPresses,
                     long(list.doc.m_nCurrent), top, kPresses * page);
        return 1;
    }
    StockList stock(kPagingEntries);
    toTop(stock);
    for (int i = 0; i < kPresses; ++i)
        pressPageDown(&stock.view);
    if (stock.view.currentIndex().row() < kPresses) {
        std::fprintf(stderr, "the stock view did not page: row %d\n", stock.view.currentIndex().row());
        return 1;
    }
    std::printf("%d presses of Page Down: entry %ld, in view; the stock view at row %d\n", kPresses,
                long(list.doc.m_nCurrent), stock.view.currentIndex().row());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The entries name no real files: the initial update's test load would report each.
    setMessageBoxHook([](const MessageBoxRequest&) { return IDOK; });
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--smoke") == 0)
            return smoke();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
