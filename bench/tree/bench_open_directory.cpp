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
#include "player/tarvelo_doc.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A 44-byte header and 8 bytes of 8 kHz mono 8-bit PCM: a file the player loads.
QByteArray tinyWav()
{
    QByteArray wav;
    auto put32 = [&](quint32 v) { for (int i = 0; i < 4; ++i) wav.append(char((v >> (8 * i)) & 0xFF)); };
    auto put16 = [&](quint16 v) { wav.append(char(v & 0xFF)); wav.append(char(v >> 8)); };
    wav.append("RIFF");
    put32(36 + 8);
    wav.append("WAVEfmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(8000);
    put32(8000);
    put16(1);
    put16(8);
    wav.append("data");
    put32(8);
    wav.append(QByteArray(8, char(0x80)));
    return wav;
}

bool fillDirectory(const QString& dir, int count)
{
    if (!QDir().mkpath(dir))
        return false;
    const QByteArray wav = tinyWav();
    for (int i = 0; i < count; ++i) {
        QFile file(QStringLiteral("%1/Track %2.wav").arg(dir).arg((i * 7919) % 1000003, 6, 10, QLatin1Char('0')));
        if (!file.open(QIODevice::WriteOnly) || file.write(wav) != wav.size())
            return false;
    }
    return true;
}

double findSeconds(const std::string& dir)
{
    const char* argv[] = {"find", dir.c_str(), "-maxdepth", "1", "-iname", "*.wav", nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = -1;
    if (posix_spawnp(&pid, "find", &quiet, nullptr, const_cast<char**>(argv), environ) != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    posix_spawn_file_actions_destroy(&quiet);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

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
    if (!drive.isValid() || !config.isValid() || !fillDirectory(big, count) ||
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
        finds.push_back(findSeconds(dir));
    }
    app.m_pMainWnd->close();
    app.ExitInstance();
    setMessageBoxHook({});
    if (!complete || messages != 0 || *std::min_element(finds.begin(), finds.end()) < 0) {
        std::fprintf(stderr, "the directory did not open whole (%d messages), or find failed\n", messages);
        return 1;
    }
    const double open = median(opens) * 1000;
    const double find = median(finds) * 1000;
    std::printf("%-8s %14s %12s %8s\n", "files", "open ms", "find ms", "ratio");
    std::printf("%-8d %14.2f %12.2f %8.2f\n", count, open, find, open / find);
    return 0;
}
