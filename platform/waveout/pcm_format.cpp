#include "platform/waveout/pcm_format.h"

#include <cstdint>
#include <cstring>

namespace tarvelo::waveout {

bool isPlayableFormat(const WAVEFORMATEX& f)
{
    const bool knownDepth =
        f.wBitsPerSample == 8 || f.wBitsPerSample == 16 || f.wBitsPerSample == 24 || f.wBitsPerSample == 32;
    if (f.wFormatTag != WAVE_FORMAT_PCM || !knownDepth)
        return false;
    if (f.nChannels < 1 || f.nChannels > kMaxChannels)
        return false;
    if (f.nSamplesPerSec < kMinFrameRate || f.nSamplesPerSec > kMaxFrameRate)
        return false;
    if (f.nBlockAlign != f.nChannels * (f.wBitsPerSample / 8))
        return false;
    return std::uint64_t(f.nAvgBytesPerSec) == std::uint64_t(f.nSamplesPerSec) * f.nBlockAlign;
}

namespace {

float sampleAt(const unsigned char* p, WORD bits)
{
    switch (bits) {
    case 8:
        return (int(p[0]) - 128) / 128.0f;
    case 16:
        return std::int16_t(std::uint16_t(p[0] | (p[1] << 8))) / 32768.0f;
    case 24: {
        // Build the 24-bit value in the top of a 32-bit word so the sign comes along.
        const std::int32_t v =
            std::int32_t(std::uint32_t(p[0]) << 8 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 24);
        return float(v / 2147483648.0);
    }
    default: {
        const std::int32_t v = std::int32_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                                            std::uint32_t(p[3]) << 24);
        return float(v / 2147483648.0);
    }
    }
}

}  // namespace

void decodeFrames(const WAVEFORMATEX& f, const char* source, std::size_t frames, float* out)
{
    const auto* p = reinterpret_cast<const unsigned char*>(source);
    const std::size_t bytesPerSample = f.wBitsPerSample / 8;
    const std::size_t samples = frames * f.nChannels;
    for (std::size_t i = 0; i < samples; ++i, p += bytesPerSample)
        out[i] = sampleAt(p, f.wBitsPerSample);
}

}  // namespace tarvelo::waveout
