#pragma once
// Pins the random pick's clock to one second for as long as it lives.

#include "player/random_source.h"

#include <cstdint>

class PinnedSeconds {
public:
    explicit PinnedSeconds(std::int64_t seconds) : m_previous(tarvelo::setSecondsClock([seconds] { return seconds; }))
    {}
    ~PinnedSeconds() { tarvelo::setSecondsClock(m_previous); }
    PinnedSeconds(const PinnedSeconds&) = delete;
    PinnedSeconds& operator=(const PinnedSeconds&) = delete;

private:
    tarvelo::SecondsClock m_previous;
};
