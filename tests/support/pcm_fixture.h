#pragma once
// Small PCM buffers and formats for the waveout tests.

#include "platform/waveout/waveout.h"
#include "tests/support/wav_builder.h"

#include <cmath>
#include <vector>

namespace tarvelo::waveout::testing {

inline WAVEFORMATEX pcmFormat(WORD channels, DWORD rate, WORD bits)
{
    const WORD block = WORD(channels * bits / 8);
    return WAVEFORMATEX{WAVE_FORMAT_PCM, channels, rate, rate * block, block, bits, 0};
}

// A sine of `hz` at amplitude `level` (of full scale), 16-bit, every channel alike.
inline std::vector<char> sine16(const WAVEFORMATEX& f, double seconds, double hz, double level = 0.5)
{
    return testsupport::sine16(f.nChannels, f.nSamplesPerSec, {{hz, seconds}}, level);
}

inline WAVEHDR headerFor(std::vector<char>& data)
{
    WAVEHDR h{};
    h.lpData = data.data();
    h.dwBufferLength = DWORD(data.size());
    h.dwLoops = 1;
    return h;
}

inline double rms(const std::vector<float>& samples, std::size_t first = 0, std::size_t step = 1)
{
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t i = first; i < samples.size(); i += step, ++n)
        sum += double(samples[i]) * samples[i];
    return n ? std::sqrt(sum / double(n)) : 0.0;
}

}  // namespace tarvelo::waveout::testing
