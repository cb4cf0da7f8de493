#!/usr/bin/env bash
# ThreadSanitizer on the suites whose code runs on more than one thread: configures a build with
# clang and -DTARVELO_SANITIZE=thread in BUILD_DIR, builds only the target thread_checked_tests
# (the executables waveout_unit_tests, waveout_audio_tests, player_unit_tests and
# transport_gui_tests: the waveform engine on the test device and on the sound server through
# each backend, the loader with its fill thread, the output session and the transport on the
# test device) and runs their tests, the label "threads". A report, of a race or of anything
# else, fails the run; every report is printed at the end. The suppressions name only
# libraries built without the sanitizer (tests/sanitizers/tsan.supp says why, each).
#   scripts/ci-tsan.sh BUILD_DIR
# The engine's sound tests play on the server in PULSE_SERVER, which the caller starts:
# scripts/pulse-test-server.sh start DIR prints it.
# TARVELO_JOBS sets the parallel jobs (default: the machine's processors).
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$1
jobs=${TARVELO_JOBS:-$(nproc)}
. "$top/scripts/sanitizer-common.sh"

require_sound_server ci-tsan || exit 1
require_sanitizer_toolchain ci-tsan thread || exit 1

CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DTARVELO_WERROR=ON \
  -DTARVELO_BUILD_TESTS=ON -DTARVELO_BUILD_BENCHMARKS=OFF -DTARVELO_SANITIZE=thread
cmake --build "$build" --parallel "$jobs" --target thread_checked_tests

reports=$(sanitizer_reports_dir "$build")
# The allocation-failure test among the loader's needs the allocator to return null, as the
# system's does (see ci-clang.sh).
tsan=(
  halt_on_error=1
  second_deadlock_stack=1
  allocator_may_return_null=1
  "suppressions=$top/tests/sanitizers/tsan.supp"
  print_suppressions=0
  "external_symbolizer_path=$symbolizer"
  "log_path=$reports/report"
)
TSAN_OPTIONS=$(IFS=:; echo "${tsan[*]}")
export TSAN_OPTIONS

# The loader's cases against files that sox writes start sox through QProcess, whose clone() the
# runtime of clang 14 cannot follow (it fails its own check in the child); they start no thread
# of the player's, and run in the other builds.
not_here='^Sox/'
status=0
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 600 --no-tests=error \
  -L threads -LE audio -E "$not_here" || status=$?
# Instrumented, the engine renders several times slower, and on two processors a real-time
# sound test then misses its timing now and then (a tone 5-10 % long, a glitch): such a case
# gets two more tries here, having passed in the other builds' runs without any. This run looks
# for races, and a report of any try fails it all the same.
echo "== the engine's sound tests under ThreadSanitizer ($PULSE_SERVER)"
ctest --test-dir "$build" --output-on-failure --parallel 2 --timeout 600 --no-tests=error \
  --repeat until-pass:3 -L threads -L audio || status=$?
sanitizer_findings ci-tsan "$reports" || status=1
exit "$status"
