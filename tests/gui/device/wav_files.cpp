#include "tests/gui/device/wav_files.h"

#include "tests/support/player_fixture.h"

namespace devicetest {

QByteArray stereoWav(std::size_t dataBytes)
{
    playertest::WavLayout layout;
    layout.dataBytes = std::uint32_t(dataBytes);
    return playertest::buildWav(layout);
}

}  // namespace devicetest
