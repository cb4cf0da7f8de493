#pragma once
// Waiting in tests: a check that needs something to have happened polls for it up to a
// deadline instead of sleeping a guessed time, fast when the machine is and patient when it is
// busy. (A check that something does NOT happen cannot poll: it waits for a count of the
// events that would have made it happen, as StartedPlayer::LetTicksPass counts the position
// reads of the panel's timer.)

#include <chrono>
#include <thread>

namespace testsupport {

// Polls done() every `step` until it holds (true) or the deadline passes (false). For threads
// without an event loop; window tests use QTest::qWaitFor, which runs the loop meanwhile.
template <typename Done>
bool pollFor(Done&& done, std::chrono::milliseconds deadline,
             std::chrono::milliseconds step = std::chrono::milliseconds(5))
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(step);
    }
    return true;
}

}  // namespace testsupport
