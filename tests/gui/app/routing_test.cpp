// The framework with panes and a document of our own: command routing (the active pane
// first, then the document, the frame and the application) and the document template.

#include "tests/support/app_fixture.h"

#include "platform/framework/afxres.h"
#include "platform/framework/doctemplate.h"
#include "platform/framework/document.h"
#include "platform/framework/frame.h"
#include "platform/framework/splitter.h"
#include "platform/framework/resource_set.h"
#include "platform/framework/scrollview.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr UINT kShared = 40001;  // the pane and the document both handle it
constexpr UINT kDocumentOnly = 40002;
constexpr UINT kNobody = 40003;

std::vector<std::string> g_log;

class ProbeDocument : public CDocument {
public:
    bool OnCmdMsg(UINT nID, bool run) override
    {
        static constexpr CommandEntry<ProbeDocument> table[] = {
            {kShared, &ProbeDocument::OnShared},
            {kDocumentOnly, &ProbeDocument::OnShared},
        };
        return dispatchCommand<ProbeDocument>(*this, table, nID, run);
    }
    void OnShared() { g_log.push_back("document"); }
};

class ProbeView : public CScrollView {
public:
    explicit ProbeView(bool handles) : m_handles(handles) { setFocusPolicy(Qt::StrongFocus); }
    bool OnCmdMsg(UINT nID, bool run) override
    {
        if (!m_handles || nID != kShared)
            return false;
        if (run)
            g_log.push_back("view");
        return true;
    }

private:
    bool m_handles;
};

}  // namespace

TEST(RoutingTest, ACommandReachesTheActivePaneBeforeTheDocument)
{
    g_log.clear();
    ProbeDocument document;
    CFrameWnd frame;
    CCreateContext context{&document, nullptr};
    ASSERT_TRUE(frame.LoadFrame(0, &context));
    CSplitterWnd splitter;
    ASSERT_TRUE(splitter.CreateStatic(&frame, 1, 2, AFX_IDW_PANE_FIRST));
    auto* handling = new ProbeView(true);
    auto* plain = new ProbeView(false);
    ASSERT_TRUE(splitter.CreateView(0, 0, handling, QSize(100, 100), &context));
    ASSERT_TRUE(splitter.CreateView(0, 1, plain, QSize(100, 100), &context));
    frame.InitialUpdateFrame(&document, TRUE);
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));

    const struct {
        ProbeView* active;
        UINT command;
        bool handled;
        std::vector<std::string> log;
    } cases[] = {
        {handling, kShared, true, {"view"}},
        {plain, kShared, true, {"document"}},
        {handling, kDocumentOnly, true, {"document"}},
        {handling, kNobody, false, {}},
    };
    for (const auto& c : cases) {
        c.active->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        ASSERT_EQ(frame.GetActiveView(), c.active);
        g_log.clear();
        EXPECT_EQ(frame.RouteCommand(c.command, false), c.handled);
        EXPECT_TRUE(g_log.empty()) << "a lookup ran a handler";
        EXPECT_EQ(frame.RouteCommand(c.command, true), c.handled);
        EXPECT_EQ(g_log, c.log) << c.command;
    }
    frame.DetachFromApplication();
}

namespace {

class CountingView : public CScrollView {
public:
    void OnInitialUpdate() override { ++updates; }
    int updates = 0;
};

}  // namespace

TEST(DocTemplateTest, NewAndOpenKeepTheDocumentAndFrameAndUpdateTheViewsAgain)
{
    // The framework's own title for a new document comes from the resources it is given.
    static constexpr StringResource kStrings[] = {{AFX_IDS_UNTITLED, "Untitled"}};
    AfxSetResources(ResourceSet{.strings = kStrings});
    int documentsMade = 0;
    CountingView* view = nullptr;
    CSingleDocTemplate docTemplate(
        0,
        [&] {
            ++documentsMade;
            return new ProbeDocument;
        },
        [] { return new CFrameWnd; }, [&]() -> CView* { return view = new CountingView; });
    CDocument* first = docTemplate.OpenDocumentFile(QString());
    ASSERT_NE(first, nullptr);
    CFrameWnd* frame = docTemplate.GetFrame();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->updates, 1);

    QTemporaryDir drive;
    const ScopedEnv drives("TARVELO_DRIVES", ("c=" + drive.path()).toUtf8().constData());
    QFile file(drive.filePath(QStringLiteral("a.tvl")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(docTemplate.OpenDocumentFile(QStringLiteral("c:\\a.tvl")), first);
    EXPECT_EQ(first->GetTitle(), QStringLiteral("a.tvl"));
    EXPECT_EQ(docTemplate.OpenDocumentFile(QString()), first);
    EXPECT_EQ(first->GetTitle(), QStringLiteral("Untitled"));
    EXPECT_EQ(docTemplate.GetFrame(), frame);
    EXPECT_EQ(documentsMade, 1);
    EXPECT_EQ(view->updates, 3);
}
