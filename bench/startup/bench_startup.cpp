// The start-up with a saved directory of many WAV files, to the shown and painted window: the
// walk of the tree to it, its listing and the play list painted, on the real window
// (offscreen). The anchor is the same program's bare start-up (nothing saved: the drive's root,
// which holds no WAV file) followed by one open of the same directory by its selection in the
// tree, as a user would open it. All run warm, alternately, in the same run.
//   bench_startup [--smoke]

#include "app/main_frame.h"
#include "app/tarvelo_app.h"
#include "bench/support/find_anchor.h"
#include "bench/support/wav_directory.h"
#include "panes/dir_tree.h"
#include "panes/tarvelo_view.h"
#include "platform/framework/messagebox.h"
#include "platform/system/settings_store.h"
#include "player/tarvelo_doc.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using tarvelo::sys::SettingsStore;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Started {
    std::unique_ptr<CTarveloApp> app;
    CTarveloDoc* doc = nullptr;
    double seconds = 0;
};

// The program started with this saved directory (none: the first start's), up to its window
// shown and painted.
Started start(const QString& savedDirectory)
{
    SettingsStore::removeAll();
    if (!savedDirectory.isEmpty())
        SettingsStore::writeString(QStringLiteral("File"), QStringLiteral("Directory"), savedDirectory);
    Started started;
    const auto begin = Clock::now();
    started.app = std::make_unique<CTarveloApp>();
    started.app->m_commandLine = QStringList{QStringLiteral("tarvelo")};
    if (started.app->InitInstance()) {
        QCoreApplication::processEvents();
        started.seconds = secondsSince(begin);
        if (auto* frame = dynamic_cast<CMainFrame*>(started.app->m_pMainWnd))
            started.doc = dynamic_cast<CTarveloDoc*>(frame->GetActiveDocument());
    }
    return started;
}

void quit(Started& started)
{
    if (started.app->m_pMainWnd)
        started.app->m_pMainWnd->close();
    started.app->ExitInstance();
    started.app.reset();
}

// The directory's item under the tree's first root, opened by its selection: seconds to the
// painted list, or -1 when the tree does not show it.
double openByTree(CTarveloDoc& doc, const QString& name)
{
    auto* pane = dynamic_cast<CDirTree*>(doc.FindDirectoryTree());
    if (!pane)
        return -1;
    CTreeCtrl& tree = pane->GetTreeCtrl();
    for (HTREEITEM child = tree.GetChildItem(tree.GetRootItem()); child; child = tree.GetNextSiblingItem(child)) {
        if (tree.GetItemText(child) == name) {
            const auto begin = Clock::now();
            tree.SelectItem(child);
            QCoreApplication::processEvents();
            return secondsSince(begin);
        }
    }
    return -1;
}

// Listed whole, and the list painted with the content size of every row.
bool listsAll(CTarveloDoc* doc, int count)
{
    CTarveloView* list = doc ? doc->FindFileListView() : nullptr;
    return list && doc->m_fileList.size() == count && list->m_nRowHeight > 0 &&
           list->GetTotalSize().cy == 2 * list->m_nTopMargin + count * list->m_nRowHeight;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TARVELO_AUDIO", "null");
    QApplication application(argc, argv);
    const bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
    const int count = smoke ? 1000 : 100000;
    const int runs = smoke ? 3 : 9;

    QTemporaryDir drive;
    QTemporaryDir config;
    const QString big = drive.filePath(QStringLiteral("big"));
    if (!drive.isValid() || !config.isValid() || !tarvelo::bench::fillWavDirectory(big, count)) {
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

    const QString saved = QStringLiteral("c:\\big");
    std::vector<double> savedStarts, bareStarts, opens, sums;
    bool complete = true;
    for (int run = -1; run < runs; ++run) {  // run -1 warms the caches for all
        Started withSaved = start(saved);
        complete = complete && listsAll(withSaved.doc, count);
        quit(withSaved);

        Started bare = start({});
        complete = complete && bare.doc && bare.doc->m_fileList.isEmpty();
        const double open = bare.doc ? openByTree(*bare.doc, QStringLiteral("big")) : -1;
        complete = complete && open >= 0 && listsAll(bare.doc, count);
        quit(bare);
        if (run < 0)
            continue;
        savedStarts.push_back(withSaved.seconds);
        bareStarts.push_back(bare.seconds);
        opens.push_back(open);
        sums.push_back(bare.seconds + open);
    }
    setMessageBoxHook({});
    if (!complete || messages != 0) {
        std::fprintf(stderr, "a start or the open did not list the directory whole (%d messages)\n", messages);
        return 1;
    }
    using tarvelo::bench::median;
    const double withSaved = median(savedStarts) * 1000;
    const double anchor = median(sums) * 1000;
    std::printf("%-8s %16s %12s %10s %14s %8s\n", "files", "saved start ms", "bare ms", "open ms", "bare+open ms",
                "ratio");
    std::printf("%-8d %16.1f %12.1f %10.1f %14.1f %8.2f\n", count, withSaved, median(bareStarts) * 1000,
                median(opens) * 1000, anchor, withSaved / anchor);
    return 0;
}
