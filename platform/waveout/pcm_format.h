#pragma once
// The PCM layouts the engine plays, and their decoding to float samples.

#include "platform/waveout/waveout.h"

#include <cstddef>

namespace tarvelo::waveout {

inline constexpr DWORD kMinFrameRate = 8000;
inline constexpr DWORD kMaxFrameRate = 192000;
inline constexpr WORD kMaxChannels = 8;

// Plain PCM of 8 (unsigned), 16, 24 or 32 (signed, little-endian) bits, 1..8 channels,
// 8000..192000 frames per second, whose block and byte rates agree with those numbers.
bool isPlayableFormat(const WAVEFORMATEX& format);

// Decodes `frames` whole frames starting at `source` into interleaved floats in [-1, 1).
void decodeFrames(const WAVEFORMATEX& format, const char* source, std::size_t frames, float* out);

}  // namespace tarvelo::waveout
