#pragma once
// What a load of a WAV file must give, derived from its bytes alone: a walk of the RIFF chunk
// list of its own, which shares no code with the player's reading of a header, so that the
// fuzzer can hold the load and the header check to it on every input.

#include <QByteArray>

#include <array>
#include <cstdint>
#include <optional>

namespace fuzzing {

struct ExpectedWave {
    int result = 0;  // 0 loaded; -2 not a WAV file; -3 not PCM; -4 corrupt
    // The 16 format bytes as the document must hold them (extensible PCM given as plain PCM),
    // when the walk reached a format chunk; else the document's format stays as it was.
    std::optional<std::array<unsigned char, 16>> format;
    std::uint64_t dataOffset = 0;  // with result 0: where the PCM data starts
    std::uint64_t dataSize = 0;    // and how many of its bytes the file holds
};

ExpectedWave expectedWave(const QByteArray& file);

}  // namespace fuzzing
