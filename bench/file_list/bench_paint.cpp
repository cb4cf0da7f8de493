// One paint of the file list with 10, 10 000 and 100 000 entries, on a real view on Qt's
// offscreen platform. The anchor draws every entry of the list the same way, as a paint that
// does not skip the rows out of sight would.

#include "panes/tarvelo_view.h"
#include "player/tarvelo_doc.h"
#include "platform/framework/messagebox.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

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

void BM_PaintEveryRow(benchmark::State& state)
{
    ShownList list(int(state.range(0)));
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        CDC dc(&painter);
        dc.SetViewportOrg(0, -list.view.GetScrollPosition().y);
        dc.SelectObject(&list.view.m_fontList);
        const QStringList& files = list.doc.m_fileList;
        for (int i = 0; i < files.size(); ++i) {
            dc.SetBkColor(i == list.doc.m_nCurrent ? RGB(152, 186, 243) : RGB(255, 255, 255));
            dc.TextOut(kWidth / 20, list.view.m_nTopMargin + i * list.view.m_nRowHeight,
                       CTarveloView::FileNameOf(files.at(i)));
        }
    }
    state.SetLabel("anchor: every row");
}

BENCHMARK(BM_PaintList)->Arg(10)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintEveryRow)->Arg(10)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// One paint of each size; fails when a paint leaves the content size short of every row.
int smoke()
{
    for (int count : {10, 10000, 100000}) {
        ShownList list(count);
        list.view.RedrawWindow();
        const int expected = 2 * list.view.m_nTopMargin + count * list.view.m_nRowHeight;
        if (list.view.m_nRowHeight < 1 || list.view.GetTotalSize().cy != expected) {
            std::fprintf(stderr, "%d entries: content %d high, expected %d\n", count,
                         list.view.GetTotalSize().cy, expected);
            return 1;
        }
        std::printf("%d entries: painted, content %d high\n", count, expected);
    }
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
