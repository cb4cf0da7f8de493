#!/usr/bin/env bash
# The second compiler, with AddressSanitizer and UndefinedBehaviorSanitizer: configures a build
# with clang in BUILD_DIR (warnings as errors, the tests on, the benchmarks off: the first build
# has them, and timings under a sanitizer say nothing), builds it and runs the unit, GUI,
# install and sound suites with leak checking. The fuzz targets are built in it too
# (-DTARVELO_FUZZ=ON: the libraries carry the fuzzers' coverage), for scripts/fuzz.sh to run.
# A sanitizer report, from a test or from a process a test started, fails the run; every report
# is printed at the end.
#   scripts/ci-clang.sh BUILD_DIR
# The sound tests play on the server in PULSE_SERVER, which the caller starts (the first build's
# sound tests run on it before): scripts/pulse-test-server.sh start DIR prints it.
# TARVELO_JOBS sets the parallel jobs (default: the machine's processors).
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$1
jobs=${TARVELO_JOBS:-$(nproc)}
. "$top/scripts/sanitizer-common.sh"

require_sound_server ci-clang || exit 1
require_sanitizer_toolchain ci-clang address,undefined || exit 1

CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DTARVELO_WERROR=ON \
  -DTARVELO_BUILD_TESTS=ON -DTARVELO_BUILD_BENCHMARKS=OFF -DTARVELO_SANITIZE=address,undefined \
  -DTARVELO_FUZZ=ON
cmake --build "$build" --parallel "$jobs"

reports=$(sanitizer_reports_dir "$build")
# The allocation-failure test caps its address space below a block it asks for: the allocator
# must return null there, as the system's does, rather than end the process with a report.
asan=(
  detect_leaks=1
  allocator_may_return_null=1
  check_initialization_order=1
  strict_init_order=1
  detect_stack_use_after_return=1
)
ubsan=(print_stacktrace=1 halt_on_error=1)
# Every process of the run writes its reports to a file of its own in the folder.
common=("external_symbolizer_path=$symbolizer" "log_path=$reports/report" print_suppressions=0)
ASAN_OPTIONS=$(IFS=:; echo "${asan[*]}:${common[*]}")
UBSAN_OPTIONS=$(IFS=:; echo "${ubsan[*]}:${common[*]}")
# Only libraries built without the sanitizer are named there.
LSAN_OPTIONS="suppressions=$top/tests/sanitizers/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS

status=0
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 600 -LE 'audio|bench' || status=$?
# Sound is real time: the sound tests get the machine to themselves, after the rest.
echo "== the sound tests under the sanitizers ($PULSE_SERVER)"
# A recording that met a stall of the machine is made once more, as in the first build's run.
ctest --test-dir "$build" --output-on-failure --parallel 2 --timeout 600 --repeat until-pass:2 -L audio || status=$?
sanitizer_findings ci-clang "$reports" || status=1
exit "$status"
