#pragma once
// What the sound benchmarks share: a tone as PCM and as a WAV file, a child process, medians.

#include "platform/waveout/waveout.h"
#include "tests/support/wav_builder.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace tarvelo::bench {

inline WAVEFORMATEX cdFormat() { return WAVEFORMATEX{WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0}; }

inline std::vector<char> tone(double seconds, double hz = 440) {
    return testsupport::sine16(2, 44100, {{hz, seconds}}, 16000.0 / 32767);
}

inline void writeWav(const std::string& path, const std::vector<char>& pcm) {
    const QByteArray wav = testsupport::wavOf(testsupport::PcmFormat{}, pcm.data(), pcm.size());
    std::ofstream(path, std::ios::binary).write(wav.constData(), wav.size());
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
