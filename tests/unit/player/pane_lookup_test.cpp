// How the document finds its panes and repaints them, with the real pane classes.

#include "tests/support/player_fixture.h"

#include "panes/audio_controls.h"
#include "panes/dir_tree.h"
#include "panes/tarvelo_view.h"
#include "player/tarvelo_doc.h"
#include "platform/framework/frame.h"
#include "platform/framework/splitter.h"
#include "platform/framework/winapp.h"

#include <QCoreApplication>

#include <memory>

using namespace playertest;
using namespace testsupport;
using tarvelo::waveout::TestDevice;

namespace {

// A list that counts how often it has painted.
class CountingList : public CTarveloView {
public:
    void OnDraw(CDC*) override { ++draws; }
    int draws = 0;
};

TEST(PaneLookup, FirstViewOfEachClassInViewListOrder)
{
    CTarveloDoc doc;
    EXPECT_EQ(doc.FindFileListView(), nullptr);
    EXPECT_EQ(doc.FindTransportPanel(), nullptr);

    CAudioControls panelA, panelB;
    CountingList derivedList;  // a derived class counts as the class
    CTarveloView list;
    doc.AddView(&panelA);
    doc.AddView(&derivedList);
    doc.AddView(&list);
    doc.AddView(&panelB);
    EXPECT_EQ(doc.FindFileListView(), &derivedList);
    EXPECT_EQ(doc.FindTransportPanel(), &panelA);

    doc.RemoveView(&derivedList);
    doc.RemoveView(&panelA);
    EXPECT_EQ(doc.FindFileListView(), &list);
    EXPECT_EQ(doc.FindTransportPanel(), &panelB);
}

TEST(PaneLookup, DirectoryTreeIsPaneZeroZeroOfTheMainFramesSplitter)
{
    CTarveloDoc doc;
    EXPECT_EQ(doc.FindDirectoryTree(), nullptr) << "no application";
    CWinApp app(QStringLiteral("Tarvelo"));
    EXPECT_EQ(doc.FindDirectoryTree(), nullptr) << "no main window";

    auto frame = std::make_unique<CFrameWnd>();
    app.m_pMainWnd = frame.get();
    EXPECT_EQ(doc.FindDirectoryTree(), nullptr) << "no splitter";

    auto* outer = new CSplitterWnd;
    ASSERT_TRUE(outer->CreateStatic(frame.get(), 1, 2, AFX_IDW_PANE_FIRST));
    CCreateContext context{&doc, {}};
    auto* tree = new CDirTree;
    ASSERT_TRUE(outer->CreateView(0, 0, tree, QSize(100, 100), &context));
    auto* right = new CSplitterWnd;
    ASSERT_TRUE(right->CreateStatic(outer, 2, 1, outer->IdFromRowCol(0, 1)));
    ASSERT_TRUE(right->CreateView(0, 0, new CTarveloView, QSize(100, 100), &context));

    EXPECT_EQ(doc.FindDirectoryTree(), tree->GetWidget());
    frame.reset();
    EXPECT_EQ(doc.FindDirectoryTree(), nullptr);
}

// "At once": the list has painted when the call returns, not at the next event loop turn.
TEST(PaneRedraw, StartingASessionAndRedrawingAllPaintNow)
{
    TestDevice device;
    MessageBoxRecorder boxes;
    CTarveloDoc doc;
    CountingList first, second;
    for (CountingList* list : {&first, &second}) {
        doc.AddView(list);
        list->resize(200, 100);
        list->show();
    }
    QCoreApplication::processEvents();
    const int before = first.draws;

    const QString path = writeDriveFile(QStringLiteral("redraw.wav"), buildWav({.dataBytes = 4000}));
    ASSERT_EQ(doc.LoadWaveFile(path, doc.m_waveFormat, doc.m_waveHeader, 0), 0);
    ASSERT_EQ(doc.StartSession(), 0);
    EXPECT_GT(first.draws, before) << "the list's drawing surface (its viewport) was not repainted during the call";

    const int firstBefore = first.draws;
    const int secondBefore = second.draws;
    doc.RedrawAllViews();
    EXPECT_GT(first.draws, firstBefore) << "not repainted during the call";
    EXPECT_GT(second.draws, secondBefore) << "not repainted during the call";
    EXPECT_TRUE(boxes.boxes().empty());
}

}  // namespace
