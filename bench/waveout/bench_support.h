#pragma once
// What the sound benchmarks share: a tone as PCM and as a WAV file, a child process, medians.

#include "platform/waveout/waveout.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace tarvelo::bench {

inline WAVEFORMATEX cdFormat() { return WAVEFORMATEX{WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0}; }

inline std::vector<char> tone(double seconds, double hz = 440) {
    const WAVEFORMATEX f = cdFormat();
    const std::size_t frames = std::size_t(seconds * f.nSamplesPerSec);
    std::vector<char> data(frames * 4);
    for (std::size_t i = 0; i < frames; ++i) {
        const auto v = std::int16_t(std::lround(16000 * std::sin(2 * M_PI * hz * double(i) / f.nSamplesPerSec)));
        for (int c = 0; c < 2; ++c) {
            data[i * 4 + c * 2] = char(v & 0xFF);
            data[i * 4 + c * 2 + 1] = char((v >> 8) & 0xFF);
        }
    }
    return data;
}

inline void put32(std::ofstream& out, std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); }
inline void put16(std::ofstream& out, std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); }

inline void writeWav(const std::string& path, const std::vector<char>& pcm) {
    const WAVEFORMATEX f = cdFormat();
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    put32(out, std::uint32_t(36 + pcm.size()));
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, f.wFormatTag);
    put16(out, f.nChannels);
    put32(out, f.nSamplesPerSec);
    put32(out, f.nAvgBytesPerSec);
    put16(out, f.nBlockAlign);
    put16(out, f.wBitsPerSample);
    out.write("data", 4);
    put32(out, std::uint32_t(pcm.size()));
    out.write(pcm.data(), std::streamsize(pcm.size()));
}

// A WAV file of `dataBytes` of data: `period` over and over for the first `written` bytes,
// and the rest a hole (it costs no disk and reads as silence). False when it cannot be
// written, or when the hole would take disk of its own (a file system without sparse files).
inline bool writeLongWav(const std::string& path, std::uint64_t dataBytes, const std::vector<char>& period,
                         std::uint64_t written) {
    {
        const WAVEFORMATEX f = cdFormat();
        std::ofstream out(path, std::ios::binary);
        out.write("RIFF", 4);
        put32(out, std::uint32_t(std::min<std::uint64_t>(36 + dataBytes, 0xFFFFFFFFu)));
        out.write("WAVEfmt ", 8);
        put32(out, 16);
        put16(out, f.wFormatTag);
        put16(out, f.nChannels);
        put32(out, f.nSamplesPerSec);
        put32(out, f.nAvgBytesPerSec);
        put16(out, f.nBlockAlign);
        put16(out, f.wBitsPerSample);
        out.write("data", 4);
        put32(out, std::uint32_t(dataBytes));
        for (std::uint64_t done = 0; out && done < written; done += period.size())
            out.write(period.data(), std::streamsize(std::min<std::uint64_t>(period.size(), written - done)));
        if (!out) return false;
    }
    if (truncate(path.c_str(), off_t(44 + dataBytes)) != 0) return false;
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && std::uint64_t(st.st_blocks) * 512 < written + (std::uint64_t(64) << 20);
}

// A field of /proc/self/status in KiB (VmRSS, VmHWM), or 0.
inline long statusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
    return 0;
}

// Starts the peak resident size (VmHWM) afresh from what is resident now.
inline void resetPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Memory the kernel could give without swapping, in MiB.
inline long availableMiB() {
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    while (std::getline(meminfo, line))
        if (line.rfind("MemAvailable:", 0) == 0) return std::stol(line.substr(13)) / 1024;
    return 0;
}

// Starts `program` with `args` (no shell); -1 on failure.
inline pid_t spawn(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    return posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

struct Summary {
    double median, min, max;
};

inline Summary summarise(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    if (v.empty()) return {NAN, NAN, NAN};
    return {v[v.size() / 2], v.front(), v.back()};
}

}  // namespace tarvelo::bench
