#pragma once
// The anchor of the sound benchmarks: paplay's start-up, from its launch to its first sound on
// the recorded sink, read off the same recording as the player's own onsets.

#include "bench/waveout/bench_support.h"
#include "tests/support/sink_recorder.h"

#include <sys/wait.h>

#include <cmath>
#include <cstddef>
#include <string>

namespace tarvelo::bench {

// Milliseconds from paplay's launch to its first loud frame, or NaN when it could not start
// or no sound came. onsetAfter(mark) reads the first sound after the frame `mark` as each
// benchmark does (one waits on its Qt event loop meanwhile).
template <class OnsetAfter>
double paplayOnset(const waveout::testing::SinkRecorder& recorder, const std::string& wav, OnsetAfter onsetAfter)
{
    const std::size_t mark = recorder.frames();
    const pid_t child = spawn("paplay", {wav});
    if (child < 0)
        return NAN;
    const double onset = onsetAfter(recorder, mark);
    int status = 0;
    waitpid(child, &status, 0);
    return onset;
}

}  // namespace tarvelo::bench
