#include "tests/gui/transport/wav_bytes.h"

#include "tests/support/player_fixture.h"

namespace transporttest {

QByteArray stereoWav(std::size_t dataBytes)
{
    playertest::WavLayout layout;
    layout.dataBytes = std::uint32_t(dataBytes);
    return playertest::buildWav(layout);
}

char dataByteAt(std::size_t i)
{
    return playertest::dataByte(i);
}

}  // namespace transporttest
