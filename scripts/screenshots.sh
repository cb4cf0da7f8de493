#!/usr/bin/env bash
# The README's screenshots, taken of the real program on a private X server of 1280 x 800 and
# driven by keys as a user drives it: the main window playing, the tree with a directory
# selected, every dialog, and the main window at a device pixel ratio of 2 and in a dark style.
#   scripts/screenshots.sh [BUILD_DIR] [OUT_DIR]     (defaults: build, docs/screenshots)
# Needs Xvfb (xvfb), xdotool, import (imagemagick) and sox; the dark shot needs the
# Adwaita-Dark style (adwaita-qt6) and is skipped without it. Each PNG is the window alone.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=${2:-$root/docs/screenshots}
program="$build/app/tarvelo"
[ -x "$program" ] || { echo "screenshots: no program at $program; build first" >&2; exit 1; }
for tool in Xvfb xdotool import sox; do
  command -v "$tool" >/dev/null || { echo "screenshots: $tool is missing (Debian: xvfb xdotool imagemagick sox)" >&2; exit 1; }
done
mkdir -p "$out"
out=$(cd "$out" && pwd)

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A drive of the run's own: a few short tones in two folders.
mkdir -p "$work/drive/music/Classical" "$work/drive/music/Jazz" "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
tone() { sox -q -n -r 44100 -c 2 -b 16 "$work/drive/music/$1" synth "$2" sine "$3" vol 0.2; }
tone "Autumn Leaves.wav" 4 440
tone "Blue in Green.wav" 3 494
tone "Round Midnight.wav" 3 523
tone "So What.wav" 2 587
tone "Take Five.wav" 5 659
tone "Classical/Air on the G String.wav" 3 392
tone "Classical/Clair de Lune.wav" 3 349
tone "Classical/Gymnopedie No 1.wav" 3 330

# The X server picks a free display and says which.
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "screenshots: Xvfb did not start; see $work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(tr -dc '0-9' < "$work/display")"

# Starts the program with the given extra environment; sets $window to its main window.
start() {
  env -u QT_SCALE_FACTOR -u QT_STYLE_OVERRIDE -u QT_QPA_PLATFORM "$@" TARVELO_AUDIO=null \
    TARVELO_DRIVES="c=$work/drive" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
    "$program" > "$work/program.log" 2>&1 &
  app_pid=$!
  window=$(xdotool search --sync --onlyvisible --pid "$app_pid" --name '^Tarvelo' | head -n 1)
  xdotool windowfocus --sync "$window"
  settle
}
stop() {
  kill -TERM "$app_pid"
  wait "$app_pid" || true
  app_pid=""
}
# Time for a repaint after a key. The keys are real ones (XTEST), to the focused window.
settle() { sleep "${1:-0.6}"; }
keys() {
  xdotool key --delay 120 "$@"
  settle
}
shot() {
  import -window "$1" -strip "png8:$out/$2"
  echo "screenshots: $out/$2"
}
# Opens a dialog with the menu keys, types the text (if any) into its focused control, takes
# it and closes it with Escape.
dialog() {
  local name=$1 title=$2 text=$3
  shift 3
  keys "$@"
  local id
  id=$(xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
  xdotool windowfocus --sync "$id"
  [ -z "$text" ] || xdotool type --delay 30 "$text"
  settle 0.4
  shot "$id" "$name.png"
  xdotool key Escape
  settle 0.3
  xdotool windowfocus --sync "$window"
}

start
# The list has the focus at first; Shift+F6 goes back to the tree. Down selects "music",
# Enter lists its folders, and the Play menu plays its first file.
keys shift+F6 Down Return
keys alt+p p
settle 1.5
shot "$window" main-window.png
keys alt+p t
# Playing gave the list the focus: Shift+F6 goes back to the tree, whose next folder
# becomes the directory, its files the list.
keys shift+F6 Down
shot "$window" tree.png

dialog rate "Playback Rate" "" alt+o d
dialog pitch "Pitch" "" alt+o p
dialog volume "Volume" "" alt+o v
dialog external-command "Set External Command" "/usr/bin/audacity" alt+o s
dialog device-information "Audio Device Information" "" alt+h d
dialog tone-test "Audio Device Test" "" alt+h t
dialog about "About Tarvelo" "" alt+h a
stop

# The same folder again at a device pixel ratio of 2: the panel whole, the tree gives way.
start QT_SCALE_FACTOR=2
shot "$window" main-window-scale2.png
stop

if [ -n "$(find /usr/lib/*/qt6/plugins/styles -name 'adwaita*' 2>/dev/null)" ]; then
  start QT_STYLE_OVERRIDE=Adwaita-Dark
  keys Down
  shot "$window" main-window-dark.png
  stop
else
  echo "screenshots: no Adwaita-Dark style (Debian: adwaita-qt6); main-window-dark.png not taken" >&2
fi
