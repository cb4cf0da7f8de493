#!/usr/bin/env bash
# One entry point for a Debian 12 machine:
#   scripts/tarvelo.sh run        install what building and running need, build, start the player
#   scripts/tarvelo.sh build      install what building and running need, and build
#   scripts/tarvelo.sh test       also install the test tools and a private sound server; run every test
#                                 (under CI=true also the style check and a second build with clang)
#   scripts/tarvelo.sh bench      as test, then run the benchmarks in full
#   scripts/tarvelo.sh plan MODE  say what MODE would install, and how, and install nothing
# Installing never removes or replaces a package (apt-get --no-remove), so a desktop's own sound
# server and everything that depends on it stay as they are. Only the install needs root: the
# script asks sudo for it, or says what to install and stops. Everything else runs as the
# checkout's owner, so no folder of root's is left where the owner's next build must write.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(cd "$here/.." && pwd)
build="${TARVELO_BUILD_DIR:-$top/build}"

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

# The sound server that the tests start privately: the one the machine already runs, so that
# installing it removes nothing (PipeWire's pipewire-audio conflicts with pulseaudio). None when
# the tests are handed a server in PULSE_SERVER.
test_sound_server() {
  if [ -n "${PULSE_SERVER:-}" ]; then
    echo given
  elif installed pulseaudio; then
    echo pulseaudio
  elif installed pipewire || installed pipewire-bin; then
    echo pipewire
  else
    echo pulseaudio
  fi
}

# The servers the sound tests run on: the machine's kind; and in CI PipeWire as well, a Debian
# desktop's default, whose daemons install beside PulseAudio (only pipewire-audio conflicts).
test_sound_servers() {
  local kind
  kind=$(test_sound_server)
  echo "$kind"
  if [ "${CI:-}" = true ] && [ "$kind" = pulseaudio ]; then echo pipewire; fi
}

sound_server_packages() {
  local kind
  for kind in $(test_sound_servers); do
    case "$kind" in
      pulseaudio) echo pulseaudio ;;
      pipewire) echo pipewire pipewire-pulse wireplumber ;;
    esac
  done
}

wanted_packages() {
  local mode=$1
  grep -v '^\s*$' "$here/packages-build.txt"
  case "$mode" in
    test | bench)
      grep -v '^\s*$' "$here/packages-test.txt"
      sound_server_packages | tr ' ' '\n'
      ;;
  esac
  # CI also builds with a second compiler and checks the code's style.
  if [ "${CI:-}" = true ] && [ "$mode" = test ]; then grep -v '^\s*$' "$here/packages-ci.txt"; fi
}

missing_packages() {
  local pkg
  while read -r pkg; do
    [ -n "$pkg" ] || continue
    installed "$pkg" || echo "$pkg"
  done < <(wanted_packages "$1")
}

apt_install=(apt-get install -y -q --no-remove)

plan() {
  local mode=$1 missing
  mapfile -t missing < <(missing_packages "$mode")
  case "$mode" in test | bench) echo "sound servers for the tests: $(test_sound_servers | tr '\n' ' ' | sed 's/ $//')" ;; esac
  if [ ${#missing[@]} -eq 0 ]; then
    echo "nothing to install"
  else
    echo "would run: ${apt_install[*]} ${missing[*]}"
  fi
}

install_missing() {
  local mode=$1 missing
  mapfile -t missing < <(missing_packages "$mode")
  [ ${#missing[@]} -gt 0 ] || return 0
  local as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      {
        echo "tarvelo: these packages are missing: ${missing[*]}"
        echo "Install them as root, then run this command again:"
        echo "  apt-get update && ${apt_install[*]} ${missing[*]}"
      } >&2
      exit 1
    fi
    as_root=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" apt-get update -q
  # apt-get refuses, and the script stops here, rather than remove anything for these packages.
  if ! "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive "${apt_install[@]}" "${missing[@]}"; then
    echo "tarvelo: the packages could not be installed without removing others; nothing was removed" >&2
    exit 1
  fi
}

# Run as root in someone else's checkout (sudo scripts/tarvelo.sh ...): once the packages are
# in, the rest runs again as that owner.
as_checkout_owner() {
  local owner
  owner=$(stat -c %u "$top")
  if [ "$(id -u)" -eq 0 ] && [ "$owner" -ne 0 ]; then
    exec setpriv --reuid="$owner" --regid="$(stat -c %g "$top")" --init-groups \
      env HOME="$(getent passwd "$owner" | cut -d: -f6)" "$here/tarvelo.sh" "$@"
  fi
}

build() {
  if [ -e "$build" ] && ! [ -w "$build" ]; then
    echo "tarvelo: the build folder $build is not writable by $(id -un) (left by a run as root?); remove it and run again" >&2
    exit 1
  fi
  local options=()
  [ "${CI:-}" = "true" ] && options+=(-DTARVELO_WERROR=ON)
  cmake -S "$top" -B "$build" -G Ninja "${options[@]}"
  cmake --build "$build" --parallel "$(nproc)"
}

# The sound tests need a real server, and never skip for want of one here: a server handed over
# in PULSE_SERVER must answer, or a private one of each kind with a null sink is started and
# ended on exit. Either failing fails the run.
private_servers=()
trap 'for d in "${private_servers[@]}"; do "$here/pulse-test-server.sh" stop "$d" >/dev/null 2>&1 || true; rm -rf "$d"; done' EXIT

use_sound_server() {
  local kind=$1
  if [ "$kind" = given ]; then
    if ! pactl info >/dev/null 2>&1; then
      echo "error: the sound server in PULSE_SERVER=$PULSE_SERVER does not answer" >&2
      exit 1
    fi
    return 0
  fi
  # The tests that start a server of their own start the same kind.
  export TARVELO_TEST_SOUND_SERVER=$kind
  local dir env_lines line
  dir=$(mktemp -d "${TMPDIR:-/tmp}/tarvelo-$kind.XXXXXX")
  private_servers+=("$dir")
  if ! env_lines=$("$here/pulse-test-server.sh" start "$dir"); then
    echo "error: no private $kind server could be started for the sound tests" >&2
    exit 1
  fi
  while IFS= read -r line; do
    line=${line#export }
    if [[ "$line" == *=* ]]; then export "${line?}"; fi
  done <<<"$env_lines"
}

run_tests() {
  local kinds status=0 kind
  mapfile -t kinds < <(test_sound_servers)
  use_sound_server "${kinds[0]}"
  ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 600 -LE 'audio|bench' || status=$?
  # Sound is real time: the sound tests and the benchmarks' smoke runs get the machine to
  # themselves, after the rest have run side by side, on each server in turn. A recording that
  # met a stall of the machine (a gap of a few milliseconds in one run of many) is made once
  # more; a fault of the player's fails both runs, and ctest prints the first run's failure.
  for kind in "${kinds[@]}"; do
    [ "$kind" = "${kinds[0]}" ] || use_sound_server "$kind"
    echo "== the sound tests on $kind ($PULSE_SERVER)"
    ctest --test-dir "$build" --output-on-failure --parallel 4 --timeout 600 --repeat until-pass:2 \
      -L 'audio|bench' || status=$?
  done
  if [ "${CI:-}" = true ]; then
    echo "== the code's style"
    "$here/check-style.sh" || status=$?
    echo "== the second compiler: clang"
    local clang_build=${TARVELO_CLANG_BUILD_DIR:-$top/build-clang}
    "$here/ci-clang.sh" "$clang_build" || status=$?
    echo "== the fuzz targets, a minute in all"
    "$here/fuzz.sh" "$clang_build" 60 || status=$?
    echo "== ThreadSanitizer: clang"
    "$here/ci-tsan.sh" "${TARVELO_TSAN_BUILD_DIR:-$top/build-tsan}" || status=$?
  fi
  return "$status"
}

mode=${1:-}
case "$mode" in
  run | build | test | bench) ;;
  plan)
    case "${2:-}" in
      run | build | test | bench) plan "$2"; exit 0 ;;
      *) echo "usage: $0 plan run|build|test|bench" >&2; exit 2 ;;
    esac
    ;;
  *) echo "usage: $0 run|build|test|bench|plan MODE" >&2; exit 2 ;;
esac

install_missing "$mode"
as_checkout_owner "$@"
build
case "$mode" in
  run) exec "$build/app/tarvelo" "${@:2}" ;;
  test) run_tests ;;
  bench) exec "$top/bench/run.sh" "$build" ;;
esac
