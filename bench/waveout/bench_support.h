#pragma once
// What the sound benchmarks share: a tone as PCM and as a WAV file, a child process, medians.

#include "platform/waveout/waveout.h"

#include <spawn.h>
#include <sys/wait.h>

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
