#!/usr/bin/env bash
# Runs every benchmark in full against its anchor: bench/run.sh BUILD_DIR
# The sound benchmarks get a private PulseAudio server with a null sink for the run.
set -euo pipefail
build=${1:?usage: bench/run.sh BUILD_DIR}
top=$(cd "$(dirname "$0")/.." && pwd)

pulse_dir=$(mktemp -d "${TMPDIR:-/tmp}/tarvelo-bench-pulse.XXXXXX")
trap '"$top/scripts/pulse-test-server.sh" stop "$pulse_dir" >/dev/null 2>&1 || true; rm -rf "$pulse_dir"' EXIT
while IFS= read -r line; do
  line=${line#export }
  if [[ "$line" == *=* ]]; then export "${line?}"; fi
done < <("$top/scripts/pulse-test-server.sh" start "$pulse_dir")

for bench in loader/bench_loader scan/bench_scan tree/bench_open_directory startup/bench_startup waveout/bench_first_sound waveout/bench_cpu_per_second waveout/bench_cpu_engine_only transport/bench_transport file_list/bench_file_list; do
  echo "== $bench"
  "$build/bench/$bench"
done
