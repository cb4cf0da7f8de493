#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine:
#   scripts/tarvelo.sh run    install what is missing, build, start the player
#   scripts/tarvelo.sh test   install what is missing, build, run every test
#   scripts/tarvelo.sh build  install what is missing and build
#   scripts/tarvelo.sh bench  install what is missing, build, run the benchmarks in full
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(cd "$here/.." && pwd)
build="${TARVELO_BUILD_DIR:-$top/build}"

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing() {
  local missing=()
  while read -r pkg; do
    [ -n "$pkg" ] || continue
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done < "$here/packages.txt"
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
  fi
}

build() {
  install_missing
  local strict=()
  [ "${CI:-}" = "true" ] && strict=(-DTARVELO_WERROR=ON)
  cmake -S "$top" -B "$build" -G Ninja "${strict[@]}"
  cmake --build "$build" --parallel "$(nproc)"
}

run_tests() {
  build
  # The sound tests need a real server, and never skip for want of one here: a server handed
  # over in PULSE_SERVER must answer, or a private PulseAudio with a null sink is started and
  # ended on exit. Either failing fails the run.
  if [ -n "${PULSE_SERVER:-}" ]; then
    if ! pactl info >/dev/null 2>&1; then
      echo "error: the sound server in PULSE_SERVER=$PULSE_SERVER does not answer" >&2
      exit 1
    fi
  else
    pulse_dir=$(mktemp -d "${TMPDIR:-/tmp}/tarvelo-pulse.XXXXXX")
    trap '"$here/pulse-test-server.sh" stop "$pulse_dir" >/dev/null 2>&1 || true; rm -rf "$pulse_dir"' EXIT
    local env_lines line
    if ! env_lines=$("$here/pulse-test-server.sh" start "$pulse_dir"); then
      echo "error: no private PulseAudio server could be started for the sound tests" >&2
      exit 1
    fi
    while IFS= read -r line; do
      line=${line#export }
      if [[ "$line" == *=* ]]; then export "${line?}"; fi
    done <<< "$env_lines"
  fi
  # Sound is real time: the sound tests and the benchmarks' smoke runs get the machine to
  # themselves, after the rest have run side by side.
  local status=0
  ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 600 -LE 'audio|bench' || status=$?
  ctest --test-dir "$build" --output-on-failure --parallel 4 --timeout 600 -L 'audio|bench' || status=$?
  return "$status"
}

case "${1:-}" in
  run)   build; exec "$build/app/tarvelo" "${@:2}" ;;
  test)  run_tests ;;
  build) build ;;
  bench) build; exec "$top/bench/run.sh" "$build" ;;
  *) echo "usage: $0 run|test|build|bench" >&2; exit 2 ;;
esac
