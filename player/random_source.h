#pragma once
// The C library's pseudo-random generator, written out so that its draws are the same on
// every platform: state = state * 214013 + 2531011 (mod 2^32), each draw bits 16..30 of the
// new state. The random pick reseeds it from the calendar time in whole seconds every time,
// so the clock can be replaced (tests pin it to a second of their choosing).

#include <cstdint>
#include <functional>

namespace tarvelo {

class RandomSource {
public:
    static constexpr int kMax = 32767;

    explicit RandomSource(std::uint32_t seed) : m_state(seed) {}
    // 0 .. kMax.
    int next()
    {
        m_state = m_state * 214013u + 2531011u;
        return int((m_state >> 16) & 0x7FFF);
    }

private:
    std::uint32_t m_state;
};

using SecondsClock = std::function<std::int64_t()>;

// The calendar time in whole seconds, from the installed clock or the system's.
std::int64_t currentSeconds();
// Installs a clock (an empty one restores the system's); answers the previous one.
SecondsClock setSecondsClock(SecondsClock clock);

}  // namespace tarvelo
