#include "player/random_source.h"

#include <ctime>
#include <utility>

namespace tarvelo {

namespace {

SecondsClock& installedClock()
{
    static SecondsClock clock;
    return clock;
}

}  // namespace

std::int64_t currentSeconds()
{
    if (const SecondsClock& clock = installedClock())
        return clock();
    return std::int64_t(std::time(nullptr));
}

SecondsClock setSecondsClock(SecondsClock clock)
{
    return std::exchange(installedClock(), std::move(clock));
}

}  // namespace tarvelo
