// The loader on a large WAV file in the page cache, against its anchor: `cat FILE >/dev/null`
// (the cost of getting the bytes out of the cache) plus one memcpy of the data (the cost of
// putting them in memory once): until LoadWaveFile returns, and until the whole block is in.
// Each measurement runs in a child process of its own, so that the child's peak resident size
// is the measurement's alone.

#include "player/pcm_block.h"
#include "player/tarvelo_doc.h"
#include "platform/framework/messagebox.h"
#include "tests/support/wav_builder.h"

#include <QString>

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    std::size_t dataMiB = 1024;
    int runs = 5;
    std::string dir = "/tmp";
    bool smoke = false;
};

struct Measured {
    double seconds = 0;
    double cpuSeconds = 0;     // user and system time over the same span, all threads included
    double returnSeconds = 0;  // a load's: until LoadWaveFile returned, the block still filling
};

struct Sample : Measured {
    long peakKiB = 0;
    bool ok = false;
};

char patternByte(std::size_t i)
{
    return char((i * 131 + (i >> 12)) & 0xFF);
}

// A 44-byte-header PCM file, 44.1 kHz 16-bit stereo, its data streamed in chunks.
bool writeWav(const std::string& path, std::size_t dataBytes)
{
    testsupport::WavLayout layout;
    layout.dataBytes = std::uint32_t(dataBytes);
    const QByteArray header = testsupport::wavHeader(layout);

    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool ok = std::fwrite(header.constData(), 1, std::size_t(header.size()), file) == std::size_t(header.size());
    std::vector<char> chunk(std::size_t(1) << 20);
    for (std::size_t done = 0; ok && done < dataBytes; done += chunk.size()) {
        const std::size_t n = std::min(chunk.size(), dataBytes - done);
        for (std::size_t i = 0; i < n; ++i)
            chunk[i] = patternByte(done + i);
        ok = std::fwrite(chunk.data(), 1, n, file) == n;
    }
    return std::fclose(file) == 0 && ok;
}

// Runs `body` in a child; the child writes its seconds to a pipe and exits 0 on success.
Sample inChild(const std::function<bool(Measured&)>& body)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        Measured measured;
        const bool ok = body(measured);
        (void)!write(fds[1], &measured, sizeof measured);
        _exit(ok ? 0 : 1);
    }
    close(fds[1]);
    Sample sample;
    Measured measured;
    const bool got = read(fds[0], &measured, sizeof measured) == sizeof measured;
    static_cast<Measured&>(sample) = measured;
    close(fds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    sample.peakKiB = usage.ru_maxrss;
    sample.ok = got && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return sample;
}

// User and system time of this process, its threads and its waited-for children.
double cpuSeconds()
{
    double total = 0;
    for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage usage{};
        getrusage(who, &usage);
        total += double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                 double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    return total;
}

// Wall and CPU time from its construction to stop().
struct Stopwatch {
    Clock::time_point wall = Clock::now();
    double cpu = cpuSeconds();
    void stop(Measured& out) const
    {
        out.seconds = std::chrono::duration<double>(Clock::now() - wall).count();
        out.cpuSeconds = cpuSeconds() - cpu;
    }
};

bool catToNull(const std::string& path, Measured& seconds)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>("cat"), const_cast<char*>(path.c_str()), nullptr};
    const Stopwatch watch;
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "cat", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    watch.stop(seconds);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// One copy of the data: into memory touched before the timer starts (`warm`), or, as the
// loader's buffer is, into memory the process has never touched, inside the timer.
bool copyOnce(std::size_t bytes, bool warm, Measured& seconds)
{
    std::vector<char> from(bytes, 1);
    char* to = static_cast<char*>(mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    if (to == MAP_FAILED)
        return false;
    if (warm)
        std::memset(to, 2, bytes);
    const Stopwatch watch;
    std::memcpy(to, from.data(), bytes);
    watch.stop(seconds);
    const bool ok = to[bytes / 2] == 1;
    munmap(to, bytes);
    return ok;
}

// What LoadWaveFile reads before it returns, read plainly: the file opened, its 44-byte header
// and the first 512 KiB of its data read into memory the process has never touched, closed.
constexpr std::size_t kFirstRead = std::size_t(512) << 10;
bool readFront(const std::string& path, Measured& seconds)
{
    char* to =
        static_cast<char*>(mmap(nullptr, kFirstRead + 44, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    if (to == MAP_FAILED)
        return false;
    const Stopwatch watch;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::size_t got = 0;
    for (ssize_t n = 1; fd >= 0 && n > 0 && got < kFirstRead + 44; got += std::size_t(std::max<ssize_t>(n, 0)))
        n = read(fd, to + got, kFirstRead + 44 - got);
    if (fd >= 0)
        close(fd);
    watch.stop(seconds);
    munmap(to, kFirstRead + 44);
    return got == kFirstRead + 44;
}

// On a virtual machine whose host takes back the guest's idle free memory (free page
// reporting), the first touch of such memory costs a fault in the host as well. Touching and
// releasing as much memory just before the load gives the loader memory that the host backs,
// as every page of a machine without such a host is.
void recycleMemory(std::size_t bytes)
{
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        return;
    madvise(block, bytes, MADV_HUGEPAGE);
    std::memset(block, 1, bytes);
    munmap(block, bytes);
}

bool load(const QString& systemPath, std::size_t dataBytes, bool recycled, Measured& seconds)
{
    if (recycled)
        recycleMemory(dataBytes + (std::size_t(64) << 20));
    bool boxShown = false;
    setMessageBoxHook([&boxShown](const MessageBoxRequest& box) {
        std::fprintf(stderr, "loader message: %s\n", box.text.toLocal8Bit().constData());
        boxShown = true;
        return IDOK;
    });
    CTarveloDoc doc;
    const Stopwatch watch;
    const int result = doc.LoadWaveFile(systemPath, doc.m_waveFormat, doc.m_waveHeader, 0);
    seconds.returnSeconds = std::chrono::duration<double>(Clock::now() - watch.wall).count();
    const std::size_t filled = result == 0 ? waitForPcmBlock(doc.m_waveHeader.lpData) : 0;
    watch.stop(seconds);
    const WAVEHDR& header = doc.m_waveHeader;
    if (result != 0 || boxShown || header.dwBufferLength != dataBytes || filled != dataBytes)
        return false;
    for (std::size_t i = 0; i < dataBytes; i += 4093)
        if (header.lpData[i] != patternByte(i))
            return false;
    return header.lpData[dataBytes - 1] == patternByte(dataBytes - 1);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

bool parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--smoke") {
            options.smoke = true;
            options.dataMiB = 8;
            options.runs = 1;
        } else if (arg == "--mib" && hasValue) {
            options.dataMiB = std::strtoul(argv[++i], nullptr, 10);
        } else if (arg == "--runs" && hasValue) {
            options.runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--dir" && hasValue) {
            options.dir = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--smoke] [--mib N] [--runs N] [--dir DIR]\n", argv[0]);
            return false;
        }
    }
    return options.dataMiB > 0 && options.dataMiB < 4095;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options))
        return 2;
    const std::size_t dataBytes = options.dataMiB << 20;
    const std::string name = "tarvelo-bench-" + std::to_string(getpid()) + ".wav";
    const std::string nativePath = options.dir + "/" + name;
    if (!writeWav(nativePath, dataBytes)) {
        std::fprintf(stderr, "cannot write %s\n", nativePath.c_str());
        return 1;
    }
    setenv("TARVELO_DRIVES", ("c=" + options.dir).c_str(), 1);
    const QString systemPath = QStringLiteral("c:\\") + QString::fromStdString(name);

    Measured warm;
    catToNull(nativePath, warm);  // into the page cache

    // The samples of each measurement, run by run.
    std::vector<Sample> cat, copy, freshCopy, front, loads, recycledLoads;
    bool ok = true;
    for (int run = 0; run < options.runs && ok; ++run) {
        cat.push_back(inChild([&](Measured& s) { return catToNull(nativePath, s); }));
        copy.push_back(inChild([&](Measured& s) { return copyOnce(dataBytes, true, s); }));
        freshCopy.push_back(inChild([&](Measured& s) { return copyOnce(dataBytes, false, s); }));
        front.push_back(inChild([&](Measured& s) { return readFront(nativePath, s); }));
        loads.push_back(inChild([&](Measured& s) { return load(systemPath, dataBytes, false, s); }));
        recycledLoads.push_back(inChild([&](Measured& s) { return load(systemPath, dataBytes, true, s); }));
        for (const std::vector<Sample>* samples : {&cat, &copy, &freshCopy, &front, &loads, &recycledLoads})
            ok = ok && samples->back().ok;
    }
    std::remove(nativePath.c_str());
    if (!ok) {
        std::fprintf(stderr, "a measurement failed\n");
        return 1;
    }
    const auto values = [](const std::vector<Sample>& samples, double Measured::*field) {
        std::vector<double> out;
        for (const Sample& sample : samples)
            out.push_back(sample.*field);
        return out;
    };
    const auto wall = [&](const std::vector<Sample>& samples) { return median(values(samples, &Measured::seconds)); };
    const auto cpu = [&](const std::vector<Sample>& samples) { return median(values(samples, &Measured::cpuSeconds)); };

    // Each loader line against the anchor in the same memory state: the loader fills memory
    // it has never touched, as the fresh copy does; the recycled load fills memory the host
    // backs, as the warm copy does.
    const double freshAnchor = wall(cat) + wall(freshCopy);
    const double warmAnchor = wall(cat) + wall(copy);
    const double dataKiB = double(dataBytes) / 1024;
    std::printf("data      %zu MiB in the page cache (%s), median of %d; LoadWaveFile reads the first 512 KiB and "
                "returns, one thread of the block's own reads the rest (here all at once, as a reader of the whole "
                "block asks)\n",
                options.dataMiB, options.dir.c_str(), options.runs);
    std::printf("anchor    fresh %.3f s wall, %.3f s CPU (cat %.3f s + copy into untouched memory %.3f s)\n",
                freshAnchor, cpu(cat) + cpu(freshCopy), wall(cat), wall(freshCopy));
    std::printf("anchor    warm  %.3f s wall, %.3f s CPU (cat %.3f s + copy into touched memory %.3f s)\n", warmAnchor,
                cpu(cat) + cpu(copy), wall(cat), wall(copy));
    const auto report = [&](const char* label, const std::vector<Sample>& samples, double anchor, const char* against) {
        std::printf("%-9s %.3f s wall, %.3f s CPU  %.2fx the %s anchor (aim <= 1.3x); runs:", label, wall(samples),
                    cpu(samples), wall(samples) / anchor, against);
        for (const Sample& sample : samples)
            std::printf(" %.3f", sample.seconds);
        std::printf("\n");
    };
    std::vector<double> returns = values(loads, &Measured::returnSeconds);
    const std::vector<double> recycledReturns = values(recycledLoads, &Measured::returnSeconds);
    returns.insert(returns.end(), recycledReturns.begin(), recycledReturns.end());
    // Like with like: what it reads before it returns against a plain read of the same bytes.
    const double frontAnchor = wall(front);
    std::printf("returns   %.2f ms (max %.2f) until LoadWaveFile returns, ready to play; a plain open and read of the "
                "same header and first 512 KiB into untouched memory: %.2f ms; %.2fx\n",
                median(returns) * 1000, *std::max_element(returns.begin(), returns.end()) * 1000, frontAnchor * 1000,
                median(returns) / frontAnchor);
    report("loader", loads, freshAnchor, "fresh");
    report("recycled", recycledLoads, warmAnchor, "warm");
    long peakKiB = 0;
    for (const Sample& sample : loads)
        peakKiB = std::max(peakKiB, sample.peakKiB);
    std::printf("peak      %.1f MiB resident  %.3fx the data (aim <= 1.1x)\n", peakKiB / 1024.0, peakKiB / dataKiB);
    return 0;
}
