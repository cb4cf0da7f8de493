#pragma once
// What a sound server's stream clock can be believed of: no more can have been heard than
// was written, nor than the time the stream has spent uncorked since it began. A sink that
// renders far ahead of its listener (a null sink alone, with a deep queue) gives a clock that
// can run seconds early at the start, and an interpolated clock runs on while corked.
// Times are microseconds of one monotonic clock; nothing here reads a clock itself.

#include <cstdint>

namespace tarvelo::waveout {

// Rounded, so the clock of a played-out stream comes back to exactly what was written.
std::uint64_t framesIn(std::uint64_t usec, unsigned frameRate);

class PlayedTime {
public:
    // A fresh stream, not begun.
    void reset() { *this = PlayedTime{}; }
    void begin(std::uint64_t now);
    void cork(std::uint64_t now);
    void uncork(std::uint64_t now);

    bool begun() const { return m_startedAt != 0; }
    bool corked() const { return m_corked; }
    // Time spent uncorked since the stream began, as of `now`.
    std::uint64_t playedBy(std::uint64_t now) const;

private:
    std::uint64_t m_startedAt = 0;  // 0: not begun
    std::uint64_t m_corkedAt = 0;
    std::uint64_t m_corkedFor = 0;
    bool m_corked = false;
};

// The most frames a listener can have heard of `written` by `now`.
std::uint64_t mostHeard(const PlayedTime& played, std::uint64_t written, std::uint64_t now, unsigned frameRate);

}  // namespace tarvelo::waveout
