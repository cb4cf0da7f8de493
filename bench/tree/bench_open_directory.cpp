// Opening a directory in the tree as a user does, by selecting its item: the selection's
// scan of the directory, the title, the menu state (which test-loads the first file) and the
// file list painted, on the real window (offscreen). The anchor is
// `find DIR -maxdepth 1 -iname '*.wav'` over the same directory, the whole process timed.
// Both run warm (the directory in the kernel's caches), alternately, in the same run.
//   bench_open_directory [--smoke]

#include "app/main_frame.h"
#include "app/tarvelo_app.h"
#include "panes/dir_tree.h"
#include "panes/tarvelo_view.h"
#include "platform/framework/messagebox.h"
#include "bench/support/find_anchor.h"
#include "bench/support/wav_directory.h"
#include "player/tarvelo_doc.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

HTREEITEM childNamed(CTreeCtrl& tree, HTREEITEM parent, const QString& name)
{
    for (HTREEITEM child = tree.GetChildItem(parent); child; child = tree.GetNextSiblingItem(child))
        if (tree.GetItemText(child) == name)
            return child;
    return nullptr;
}

// The selection of the item up to the painted list: the list's paint runs inside the
// selection (the scan repaints it at once), and whatever the window still has queued runs
// before the clock stops.
double openSeconds(CTreeCtrl& tree, HTREEITEM item)
{
    const auto start = Clock::now();
    tree.SelectItem(item);
    QCoreApplication::processEvents();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TARVELO_AUDIO", "null");
    QApplication application(argc, argv);
    const bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
    const int count = smoke ? 1000 : 10000;
    const int runs = smoke ? 3 : 15;

    QTemporaryDir drive;
    QTemporaryDir config;
    const QString big = drive.filePath(QStringLiteral("big"));
    if (!drive.isValid() || !config.isValid() || !tarvelo::bench::fillWavDirectory(big, count) ||
        !QDir().mkpath(drive.filePath(QStringLiteral("small")))) {
        std::fprintf(stderr, "could not make %d files in %s\n", count, qPrintable(big));
        return 1;
    }
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    qputenv("TARVELO_DRIVES", ("c=" + drive.path()).toUtf8());
    int messages = 0;
    setMessageBoxHook([&messages](const MessageBoxRequest&) {
        ++messages;
        return IDOK;
    });

    CTarveloApp app;
    app.m_commandLine = QStringList{QStringLiteral("tarvelo")};
    if (!app.InitInstance()) {
        std::fprintf(stderr, "the player did not start\n");
        return 1;
    }
    auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    auto* doc = dynamic_cast<CTarveloDoc*>(frame->GetActiveDocument());
    auto* treePane = dynamic_cast<CDirTree*>(doc->FindDirectoryTree());
    CTarveloView* list = doc->FindFileListView();
    CTreeCtrl& tree = treePane->GetTreeCtrl();
    const HTREEITEM root = tree.GetRootItem();
    const HTREEITEM bigItem = childNamed(tree, root, QStringLiteral("big"));
    const HTREEITEM smallItem = childNamed(tree, root, QStringLiteral("small"));
    if (!bigItem || !smallItem) {
        std::fprintf(stderr, "the tree does not list the directories\n");
        return 1;
    }

    std::vector<double> opens, finds;
    const std::string dir = big.toStdString();
    openSeconds(tree, bigItem);  // warms the caches for both
    bool complete = true;
    for (int run = 0; run < runs; ++run) {
        openSeconds(tree, smallItem);
        opens.push_back(openSeconds(tree, bigItem));
        // Listed, and the list painted with the content size of every row.
        const int expected = 2 * list->m_nTopMargin + count * list->m_nRowHeight;
        complete = complete && doc->m_fileList.size() == count && list->m_nRowHeight > 0 &&
                   list->GetTotalSize().cy == expected;
        finds.push_back(tarvelo::bench::findWavSeconds(dir));
    }
    app.m_pMainWnd->close();
    app.ExitInstance();
    setMessageBoxHook({});
    if (!complete || messages != 0 || *std::min_element(finds.begin(), finds.end()) < 0) {
        std::fprintf(stderr, "the directory did not open whole (%d messages), or find failed\n", messages);
        return 1;
    }
    const double open = tarvelo::bench::median(opens) * 1000;
    const double find = tarvelo::bench::median(finds) * 1000;
    std::printf("%-8s %14s %12s %8s\n", "files", "open ms", "find ms", "ratio");
    std::printf("%-8d %14.2f %12.2f %8.2f\n", count, open, find, open / find);
    return 0;
}
