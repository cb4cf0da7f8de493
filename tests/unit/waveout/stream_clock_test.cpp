// The bound on a sound server's stream clock, on timestamps made up for each case: a clock
// that runs early or on while corked is believed only as far as the stream has played.

#include "platform/waveout/stream_clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace tarvelo::waveout {
namespace {

constexpr unsigned kRate = 48000;
constexpr std::uint64_t kSecond = 1000000;
constexpr std::uint64_t kBegin = 7 * kSecond;  // any point of the monotonic clock

TEST(StreamClock, FramesInRoundsToTheNearestFrame)
{
    EXPECT_EQ(framesIn(0, kRate), 0u);
    EXPECT_EQ(framesIn(kSecond, kRate), 48000u);
    EXPECT_EQ(framesIn(10, kRate), 0u) << "0.48 of a frame";
    EXPECT_EQ(framesIn(11, kRate), 1u) << "0.528 of a frame";
    EXPECT_EQ(framesIn(100 * kSecond, 44100), 4410000u);
}

TEST(StreamClock, NoMoreIsHeardThanWasWrittenNorThanTheStreamHasPlayed)
{
    struct Case {
        const char* name;
        std::function<void(PlayedTime&)> history;
        std::uint64_t written;
        std::uint64_t now;
        std::uint64_t most;
    };
    const Case cases[] = {
        {"not begun: however long it has been", [](PlayedTime&) {}, 96000, kBegin + 5 * kSecond, 0},
        {"half a second of playing, with two seconds written", [](PlayedTime& p) { p.begin(kBegin); }, 96000,
         kBegin + kSecond / 2, 24000},
        {"played longer than what was written", [](PlayedTime& p) { p.begin(kBegin); }, 10000, kBegin + 3 * kSecond,
         10000},
        {"corked: the time since the cork does not count",
         [](PlayedTime& p) {
             p.begin(kBegin);
             p.cork(kBegin + kSecond / 5);
         },
         480000, kBegin + 3 * kSecond, 9600},
        {"uncorked again: the corked time is taken off",
         [](PlayedTime& p) {
             p.begin(kBegin);
             p.cork(kBegin + kSecond / 5);
             p.uncork(kBegin + 3 * kSecond);
         },
         480000, kBegin + 3 * kSecond + kSecond / 10, 14400},
        {"corked and uncorked before it began: nothing to take off",
         [](PlayedTime& p) {
             p.cork(kBegin - kSecond);
             p.uncork(kBegin - kSecond / 2);
             p.begin(kBegin);
         },
         480000, kBegin + kSecond, 48000},
        {"a second cork of a corked stream keeps the first one's time",
         [](PlayedTime& p) {
             p.begin(kBegin);
             p.cork(kBegin + kSecond);
             p.cork(kBegin + 2 * kSecond);
         },
         480000, kBegin + 4 * kSecond, 48000},
        {"reset: a fresh stream",
         [](PlayedTime& p) {
             p.begin(kBegin);
             p.reset();
         },
         480000, kBegin + kSecond, 0},
    };
    for (const Case& c : cases) {
        PlayedTime played;
        c.history(played);
        EXPECT_EQ(mostHeard(played, c.written, c.now, kRate), c.most) << c.name;
    }
}

}  // namespace
}  // namespace tarvelo::waveout
