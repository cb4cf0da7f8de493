#!/usr/bin/env bash
# Each row: a machine (the packages its dpkg state has installed), a mode, whether the tests are
# handed a server, and what the plan must and must not hold. A desktop that runs PipeWire
# (pipewire-audio, which conflicts with pulseaudio) must never be asked to take pulseaudio.
set -uo pipefail
script=${1:?usage: package_plan_test.sh scripts/tarvelo.sh}
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvelo-plan.XXXXXX")
trap 'rm -rf "$work"' EXIT

every_build_package=$(grep -v '^\s*$' "$(dirname "$script")/packages-build.txt" | tr '\n' ' ')
every_test_package=$(grep -v '^\s*$' "$(dirname "$script")/packages-test.txt" | tr '\n' ' ')
pipewire_desktop="pipewire-audio pipewire pipewire-bin pipewire-pulse pipewire-alsa wireplumber"

# name | installed | mode | PULSE_SERVER | CI | must hold (words) | must not hold (words)
cases=(
  "PipeWire desktop, tests|$pipewire_desktop|test|||--no-remove server:pipewire libgtest-dev|pulseaudio pipewire-pulse wireplumber"
  "PipeWire desktop, build|$pipewire_desktop|build|||--no-remove qt6-base-dev|pulseaudio pipewire-pulse libgtest-dev sox xvfb"
  "PipeWire without its pulse service|pipewire pipewire-bin|test|||--no-remove server:pipewire pipewire-pulse wireplumber|pulseaudio"
  "PulseAudio desktop, tests|pulseaudio pulseaudio-utils|test|||--no-remove server:pulseaudio libgtest-dev|pipewire-pulse wireplumber clang clang-format"
  "bare machine, tests|-|test|||--no-remove server:pulseaudio pulseaudio pulseaudio-utils libgtest-dev|pipewire-pulse"
  "bare machine, run|-|run|||--no-remove cmake libpulse-dev libxkbcommon-dev|pulseaudio libgtest-dev hyperfine sox xvfb"
  "bare machine, a server handed over|-|test|unix:/nonexistent||--no-remove server:given libgtest-dev|pulseaudio pipewire-pulse"
  "CI on a bare machine|-|test||true|--no-remove server:pulseaudio server:pipewire pulseaudio pipewire-pulse wireplumber clang clang-format|"
  "CI on a PipeWire desktop|$pipewire_desktop|test||true|--no-remove server:pipewire|pulseaudio server:pulseaudio"
  "everything there|$every_build_package $every_test_package pulseaudio|test|||nothing server:pulseaudio|--no-remove"
)

# A dpkg state of its own for each machine: its status file lists what is installed.
admindir_for() {
  local dir=$work/$1 pkg
  mkdir -p "$dir/info" "$dir/updates"
  : >"$dir/status"
  : >"$dir/available"
  for pkg in $2; do
    [ "$pkg" = - ] && continue
    printf 'Package: %s\nStatus: install ok installed\nVersion: 1\nArchitecture: all\nMaintainer: test\nDescription: test\n\n' \
      "$pkg" >>"$dir/status"
  done
  echo "$dir"
}

# The plan as words: "server:KIND" for each server, then the command's words, or "nothing".
plan_words() {
  local out
  out=$(env -u CI ${4:+CI=$4} DPKG_ADMINDIR=$1 PULSE_SERVER=$3 bash "$script" plan "$2") || return 1
  sed -n 's/^sound servers for the tests: //p' <<<"$out" | tr ' ' '\n' | sed 's/^/server:/'

  grep -q '^nothing to install$' <<<"$out" && echo nothing
  sed -n 's/^would run: //p' <<<"$out" | tr ' ' '\n'
}

passed=0 failed=0 row=0
for c in "${cases[@]}"; do
  IFS='|' read -r name installed mode server ci must mustnot <<<"$c"
  row=$((row + 1))
  dir=$(admindir_for "machine$row" "$installed")
  words=$(plan_words "$dir" "$mode" "$server" "$ci") || { echo "FAIL $name: the plan failed"; failed=$((failed + 1)); continue; }
  problems=()
  for w in $must; do grep -qxF -- "$w" <<<"$words" || problems+=("lacks $w"); done
  for w in $mustnot; do grep -qxF -- "$w" <<<"$words" && problems+=("holds $w"); done
  if [ ${#problems[@]} -eq 0 ]; then
    echo "ok   $name"
    passed=$((passed + 1))
  else
    echo "FAIL $name: ${problems[*]}; the plan was: $(tr '\n' ' ' <<<"$words")"
    failed=$((failed + 1))
  fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
