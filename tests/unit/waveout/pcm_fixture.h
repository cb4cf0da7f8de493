#pragma once
// Small PCM buffers and formats for the waveout tests.

#include "platform/waveout/waveout.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace tarvelo::waveout::testing {

inline WAVEFORMATEX pcmFormat(WORD channels, DWORD rate, WORD bits) {
    const WORD block = WORD(channels * bits / 8);
    return WAVEFORMATEX{WAVE_FORMAT_PCM, channels, rate, rate * block, block, bits, 0};
}

// A sine of `hz` at amplitude `level` (of full scale), 16-bit, every channel alike.
inline std::vector<char> sine16(const WAVEFORMATEX& f, double seconds, double hz, double level = 0.5) {
    const std::size_t frames = std::size_t(seconds * f.nSamplesPerSec);
    std::vector<char> data(frames * f.nBlockAlign);
    for (std::size_t i = 0; i < frames; ++i) {
        const auto v = std::int16_t(std::lround(level * 32767 * std::sin(2 * M_PI * hz * double(i) / f.nSamplesPerSec)));
        for (WORD c = 0; c < f.nChannels; ++c) {
            char* p = data.data() + i * f.nBlockAlign + c * 2;
            p[0] = char(v & 0xFF);
            p[1] = char((v >> 8) & 0xFF);
        }
    }
    return data;
}

inline WAVEHDR headerFor(std::vector<char>& data) {
    WAVEHDR h{};
    h.lpData = data.data();
    h.dwBufferLength = DWORD(data.size());
    h.dwLoops = 1;
    return h;
}

inline double rms(const std::vector<float>& samples, std::size_t first = 0, std::size_t step = 1) {
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t i = first; i < samples.size(); i += step, ++n) sum += double(samples[i]) * samples[i];
    return n ? std::sqrt(sum / double(n)) : 0.0;
}

}  // namespace tarvelo::waveout::testing
