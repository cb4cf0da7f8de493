// Kept apart from the window fixture: both support headers print QString for gtest.

#include "tests/support/player_fixture.h"

QByteArray shortWavOf(int lengthMs)
{
    playertest::WavLayout layout;
    layout.format = playertest::PcmFormat{1, 1, 8000, 8000, 1, 8};
    layout.dataBytes = std::uint32_t(lengthMs) * 8;
    return playertest::buildWav(layout);
}
