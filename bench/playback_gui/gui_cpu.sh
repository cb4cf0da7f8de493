#!/usr/bin/env bash
# CPU per second of playback of the real program, its window mapped on a private Xvfb, beside
# `paplay` of the same file on the same private sound server: the player's GUI thread, the
# whole player, the sound server and the X server, each from its /proc times.
#   bench/playback_gui/gui_cpu.sh BUILD_DIR [SECONDS] [DISPLAY_NUMBER]
set -euo pipefail
build=$(cd "${1:?usage: gui_cpu.sh BUILD_DIR [SECONDS] [DISPLAY_NUMBER]}" && pwd)
seconds=${2:-20}
display=${3:-94}
top=$(cd "$(dirname "$0")/../.." && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/tarvelo-gui-cpu.XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  "$top/scripts/pulse-test-server.sh" stop "$work/pulse" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

# A 1 GiB file of silence (44.1 kHz stereo 16-bit, 101 minutes): the data is a hole.
mkdir -p "$work/drive/music" "$work/config/kovra"
file="$work/drive/music/long.wav"
python3 - "$file" <<'PY'
import struct, sys
data = 1 << 30
with open(sys.argv[1], "wb") as f:
    f.write(b"RIFF" + struct.pack("<I", 36 + data) + b"WAVEfmt " +
            struct.pack("<IHHIIHH", 16, 1, 2, 44100, 176400, 4, 16) + b"data" + struct.pack("<I", data))
    f.truncate(44 + data)
PY
printf '[File]\nDirectory=c:\\\\music\n' > "$work/config/kovra/Tarvelo.ini"

Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
pids+=("$xvfb")
export DISPLAY=":$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

while IFS= read -r line; do
  line=${line#export }
  if [[ "$line" == *=* ]]; then export "${line?}"; fi
done < <("$top/scripts/pulse-test-server.sh" start "$work/pulse")
server=$(tr -dc 0-9 <"$work/pulse/runtime/pid")

# Nanoseconds on the CPU: of one thread, of every thread of a process.
thread_ns() { awk '{print $1}' "/proc/$1/task/$2/schedstat"; }
process_ns() { awk '{s += $1} END {print s}' /proc/"$1"/task/*/schedstat; }
# The per-second figure in ms between two readings over $seconds.
per_second() { awk -v a="$1" -v b="$2" -v s="$seconds" 'BEGIN {printf "%.2f", (b - a) / 1e6 / s}'; }
# The times a thread was put to sleep and woken again: what the cost of a wake-up multiplies.
switches() { awk '/^(voluntary|nonvoluntary)_ctxt_switches/ {s += $2} END {print s}' "/proc/$1/task/$2/status"; }

measure() {  # label pid [gui]
  local label=$1 pid=$2
  local p0 t0 w0 s0 x0 p1 t1 w1 s1 x1
  p0=$(process_ns "$pid"); t0=$(thread_ns "$pid" "$pid"); w0=$(switches "$pid" "$pid")
  s0=$(process_ns "$server"); x0=$(process_ns "$xvfb")
  sleep "$seconds"
  p1=$(process_ns "$pid"); t1=$(thread_ns "$pid" "$pid"); w1=$(switches "$pid" "$pid")
  s1=$(process_ns "$server"); x1=$(process_ns "$xvfb")
  printf '%-28s process %6s  main thread %6s  sound server %6s  X server %6s  ms/s; main thread %s wake-ups/s\n' "$label" \
    "$(per_second "$p0" "$p1")" "$(per_second "$t0" "$t1")" "$(per_second "$s0" "$s1")" "$(per_second "$x0" "$x1")" \
    "$(( (w1 - w0) / seconds ))"
}

XDG_CONFIG_HOME="$work/config" TARVELO_DRIVES="c=$work/drive" "$build/app/tarvelo" >"$work/tarvelo.log" 2>&1 &
player=$!
pids+=("$player")
# The main window: the program's viewable top-level window (there is no window manager).
window=
for _ in $(seq 100); do
  for id in $(xdotool search --pid "$player" 2>/dev/null); do
    if xwininfo -id "$id" | grep -q 'IsViewable' && [ "$(xdotool getwindowname "$id")" = Tarvelo ]; then
      window=$id
    fi
  done
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "the player's window did not come up" >&2; exit 1; }
sleep 1
# A click in the list gives it the focus (the window is at the screen's corner); Enter plays
# its current entry, the only file.
xdotool mousemove 600 300 click 1
sleep 0.3
xdotool key Return
sleep 2
measure "tarvelo, window mapped" "$player"
xdotool windowunmap --sync "$window"
sleep 1
measure "tarvelo, window unmapped" "$player"
kill "$player"; wait "$player" 2>/dev/null || true

paplay "$file" &
anchor=$!
pids+=("$anchor")
sleep 2
measure "anchor: paplay" "$anchor"
kill "$anchor"; wait "$anchor" 2>/dev/null || true

# The event loop's floor: an empty Qt window with the player's two timers, mapped.
"$build/bench/playback_gui/bench_idle_window" >"$work/idle.log" 2>&1 &
idle=$!
pids+=("$idle")
sleep 2
measure "anchor: empty Qt window" "$idle"
