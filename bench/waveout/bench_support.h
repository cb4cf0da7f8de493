#pragma once
// What the sound benchmarks share: a tone as PCM and as a WAV file, a child process, medians.

#include "platform/waveout/waveout.h"
#include "tests/support/wav_builder.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace tarvelo::bench {

inline WAVEFORMATEX cdFormat()
{
    return WAVEFORMATEX{WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
}

inline std::vector<char> tone(double seconds, double hz = 440)
{
    return testsupport::sine16(2, 44100, {{hz, seconds}}, 16000.0 / 32767);
}

inline void writeWav(const std::string& path, const std::vector<char>& pcm)
{
    const QByteArray wav = testsupport::wavOf(testsupport::PcmFormat{}, pcm.data(), pcm.size());
    std::ofstream(path, std::ios::binary).write(wav.constData(), wav.size());
}

// A WAV file of `dataBytes` of data: `period` over and over for the first `written` bytes,
// and the rest a hole (it costs no disk and reads as silence). False when it cannot be
// written, or when the hole would take disk of its own (a file system without sparse files).
inline bool writeLongWav(const std::string& path, std::uint64_t dataBytes, const std::vector<char>& period,
                         std::uint64_t written)
{
    {
        // The header's 32-bit sizes cannot say more than 4 GiB: the RIFF size saturates and the
        // data's size keeps its low bits, as a writer of such a file leaves them.
        testsupport::WavLayout layout;
        layout.dataBytes = std::uint32_t(dataBytes);
        QByteArray header = testsupport::wavHeader(layout);
        const auto riffSize = std::uint32_t(std::min<std::uint64_t>(36 + dataBytes, 0xFFFFFFFFu));
        for (int i = 0; i < 4; ++i)
            header[4 + i] = char((riffSize >> (8 * i)) & 0xFF);
        std::ofstream out(path, std::ios::binary);
        out.write(header.constData(), header.size());
        for (std::uint64_t done = 0; out && done < written; done += period.size())
            out.write(period.data(), std::streamsize(std::min<std::uint64_t>(period.size(), written - done)));
        if (!out)
            return false;
    }
    if (truncate(path.c_str(), off_t(44 + dataBytes)) != 0)
        return false;
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && std::uint64_t(st.st_blocks) * 512 < written + (std::uint64_t(64) << 20);
}

// A field of /proc/self/status in KiB (VmRSS, VmHWM), or 0.
inline long statusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(key.size()));
    return 0;
}

// Starts the peak resident size (VmHWM) afresh from what is resident now.
inline void resetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Memory the kernel could give without swapping, in MiB.
inline long availableMiB()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    while (std::getline(meminfo, line))
        if (line.rfind("MemAvailable:", 0) == 0)
            return std::stol(line.substr(13)) / 1024;
    return 0;
}

// Starts `program` with `args` (no shell); -1 on failure.
inline pid_t spawn(const std::string& program, const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    return posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

// Starts `args` (no shell) with its standard input and output from the descriptors given (-1:
// this process's own); -1 on failure.
inline pid_t spawnRedirected(const std::vector<std::string>& args, int input, int output)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (input >= 0)
        posix_spawn_file_actions_adddup2(&actions, input, 0);
    if (output >= 0)
        posix_spawn_file_actions_adddup2(&actions, output, 1);
    for (const int fd : {input, output})
        if (fd > 2)
            posix_spawn_file_actions_addclose(&actions, fd);
    std::vector<std::string> all = args;
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const bool spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return spawned ? pid : -1;
}

struct Summary {
    double median, min, max;
};

inline Summary summarise(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    if (v.empty())
        return {NAN, NAN, NAN};
    return {v[v.size() / 2], v.front(), v.back()};
}

}  // namespace tarvelo::bench
