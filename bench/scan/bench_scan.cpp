// The play list's scan of a directory of WAV files (ScanDirectory: the search, its case-blind
// order and the list of paths), against its anchor: `find DIR -maxdepth 1 -iname '*.wav'`
// listing the same directory to /dev/null, the whole process timed as the scan is. Both run
// warm (the directory in the kernel's caches), alternately, in the same run.

#include "bench/support/find_anchor.h"
#include "player/tarvelo_doc.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// count WAV names (a few in upper case) and a tenth as many other files.
bool fillDirectory(const std::string& dir, int count)
{
    for (int i = 0; i < count + count / 10; ++i) {
        char name[64];
        if (i < count)
            std::snprintf(name, sizeof name, "/Track %06d.%s", (i * 7919) % 1000003, i % 50 == 0 ? "WAV" : "wav");
        else
            std::snprintf(name, sizeof name, "/notes %06d.txt", i);
        const int fd = ::open((dir + name).c_str(), O_CREAT | O_WRONLY | O_EXCL, 0644);
        if (fd < 0)
            return false;
        ::close(fd);
    }
    return true;
}

double scanSeconds(CTarveloDoc& doc, int expected)
{
    const auto start = Clock::now();
    doc.ScanDirectory();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return doc.m_fileList.size() == expected ? seconds : -1;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<int> sizes = {10000, 100000};
    int runs = 15;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--smoke") == 0) {
            sizes = {1000};
            runs = 3;
        }
    }
    std::printf("%-8s %12s %12s %8s\n", "names", "scan ms", "find ms", "ratio");
    for (const int count : sizes) {
        QTemporaryDir drive;
        const std::string dir = drive.path().toStdString();
        if (!drive.isValid() || !fillDirectory(dir, count)) {
            std::fprintf(stderr, "could not make %d files in %s\n", count, dir.c_str());
            return 1;
        }
        qputenv("TARVELO_DRIVES", QByteArray("b=") + drive.path().toUtf8());
        CTarveloDoc doc;
        doc.m_strDirectory = QStringLiteral("b:");
        std::vector<double> scans, finds;
        scanSeconds(doc, count);  // warms the caches for both
        for (int run = 0; run < runs; ++run) {
            scans.push_back(scanSeconds(doc, count));
            finds.push_back(tarvelo::bench::findWavSeconds(dir));
        }
        if (*std::min_element(scans.begin(), scans.end()) < 0 || *std::min_element(finds.begin(), finds.end()) < 0) {
            std::fprintf(stderr, "the scan did not list %d entries, or find failed\n", count);
            return 1;
        }
        const double scan = tarvelo::bench::median(scans) * 1000, find = tarvelo::bench::median(finds) * 1000;
        std::printf("%-8d %12.2f %12.2f %8.2f\n", count, scan, find, scan / find);
    }
    return 0;
}
