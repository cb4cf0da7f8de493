#!/usr/bin/env bash
# A private sound server that speaks the PulseAudio protocol, with one null sink, for the sound
# tests and benchmarks.
#   scripts/pulse-test-server.sh start DIR   start it with all its state under DIR; print the
#                                            environment lines its clients need
#   scripts/pulse-test-server.sh stop DIR    end the daemons started in DIR
# The daemon is PulseAudio where it is installed, else PipeWire with its PulseAudio service
# (pipewire, wireplumber, pipewire-pulse), as a PipeWire desktop has it; TARVELO_TEST_SOUND_SERVER
# (pulseaudio or pipewire) picks one. Works as root and as a normal user: the daemons get their
# own runtime and configuration folders, load no device of the machine, and never touch a
# desktop's own server, session bus or display.
set -euo pipefail

usage() { echo "usage: $0 start|stop DIR" >&2; exit 2; }
[ $# -eq 2 ] || usage
action=$1
mkdir -p "$2"
dir=$(cd "$2" && pwd)
runtime="$dir/runtime"
kind_file="$dir/kind"
# Where clients reach either kind of server.
socket="$dir/native"

private_env() {
  export XDG_RUNTIME_DIR="$runtime" PULSE_RUNTIME_PATH="$runtime" PULSE_STATE_PATH="$dir/state"
  # Everything the daemons keep (cookie, state, config) stays under DIR, whoever runs them.
  export PULSE_CONFIG_PATH="$dir/config/pulse" PULSE_COOKIE="$dir/config/cookie" HOME="$dir/home"
  export XDG_CONFIG_HOME="$dir/config" XDG_STATE_HOME="$dir/state" XDG_DATA_HOME="$dir/data"
  export PIPEWIRE_RUNTIME_DIR="$runtime"
  # Neither the user's sound server, nor their session bus, nor their display.
  unset PULSE_SERVER PULSE_SINK PIPEWIRE_REMOTE DBUS_SESSION_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY
}


chosen_kind() {
  case "${TARVELO_TEST_SOUND_SERVER:-}" in
    pulseaudio | pipewire) echo "$TARVELO_TEST_SOUND_SERVER"; return ;;
    "") ;;
    *) echo "pulse-test-server: TARVELO_TEST_SOUND_SERVER must be pulseaudio or pipewire" >&2; exit 2 ;;
  esac
  if command -v pulseaudio >/dev/null; then
    echo pulseaudio
  elif command -v pipewire >/dev/null && command -v pipewire-pulse >/dev/null && command -v wireplumber >/dev/null; then
    echo pipewire
  else
    echo "pulse-test-server: neither pulseaudio nor pipewire with pipewire-pulse and wireplumber is installed" >&2
    exit 1
  fi
}

answers() { PULSE_SERVER="unix:$1" pactl info >/dev/null 2>&1; }

start_pulseaudio() {
  (
    private_env
    pulseaudio --system=false -n --daemonize=yes --exit-idle-time=-1 --use-pid-file=yes \
      --disallow-exit=yes --high-priority=no --realtime=no --log-target="file:$dir/pulseaudio.log" \
      --load="module-null-sink sink_name=tarvelo_null rate=48000 channels=2" \
      --load="module-native-protocol-unix auth-anonymous=1 auth-cookie-enabled=0 socket=$socket"
  ) || { echo "pulse-test-server: pulseaudio failed to start; see $dir/pulseaudio.log" >&2; exit 1; }
}

# PipeWire's defaults with the machine's devices left alone: no ALSA, camera or Bluetooth
# monitor, no bell on a display, no portal; the null sink is loaded once the service answers.
write_pipewire_config() {
  mkdir -p "$dir/config/pipewire/pipewire.conf.d" "$dir/config/wireplumber/main.lua.d" \
    "$dir/config/wireplumber/bluetooth.lua.d"
  cat >"$dir/config/pipewire/pipewire.conf.d/90-tarvelo-private.conf" <<'EOF'
context.properties = {
    support.dbus = false
}
EOF
  cat >"$dir/config/wireplumber/main.lua.d/60-tarvelo-private.lua" <<'EOF'
alsa_monitor.enabled = false
default_access.properties["enable-flatpak-portal"] = false
v4l2_monitor.enabled = false
libcamera_monitor.enabled = false
EOF
  cat >"$dir/config/wireplumber/bluetooth.lua.d/60-tarvelo-private.lua" <<'EOF'
bluez_monitor.enabled = false
EOF
}

start_pipewire() {
  write_pipewire_config
  local daemon
  for daemon in pipewire wireplumber pipewire-pulse; do
    (
      private_env
      # pipewire-pulse makes its socket "native" in the pulse runtime folder.
      export PULSE_RUNTIME_PATH="$dir"
      setsid "$daemon" </dev/null >>"$dir/$daemon.log" 2>&1 &
      echo $! >"$runtime/$daemon.pid"
    )
    # Each daemon connects to the one before it.
    if [ "$daemon" = pipewire ]; then
      for _ in $(seq 1 100); do
        [ -S "$runtime/pipewire-0" ] && break
        sleep 0.05
      done
    fi
  done
}

load_pipewire_sink() {
  PULSE_SERVER="unix:$1" pactl load-module module-null-sink sink_name=tarvelo_null rate=48000 channels=2 >/dev/null
}

start() {
  local kind
  if [ -f "$kind_file" ]; then
    if [ -S "$socket" ] && answers "$socket"; then
      echo "export PULSE_SERVER=unix:$socket"
      return 0
    fi
  fi
  kind=$(chosen_kind)
  mkdir -p "$runtime" "$dir/state" "$dir/config/pulse" "$dir/home" "$dir/data"
  chmod 700 "$runtime"
  echo "$kind" >"$kind_file"
  "start_$kind"
  for _ in $(seq 1 200); do
    if answers "$socket"; then
      if [ "$kind" = pipewire ]; then
        load_pipewire_sink "$socket" || { echo "pulse-test-server: pipewire-pulse refused the null sink" >&2; exit 1; }
      fi
      echo "export PULSE_SERVER=unix:$socket"
      return 0
    fi
    sleep 0.05
  done
  echo "pulse-test-server: the $kind daemon does not answer on $socket; see the logs in $dir" >&2
  exit 1
}

# Ends a process only while it is still the daemon that wrote the pid file.
end_daemon() {
  local pidfile=$1 name=$2 pid
  [ -f "$pidfile" ] || return 0
  pid=$(tr -dc '0-9' <"$pidfile")
  if [ -n "$pid" ] && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = "${name:0:15}" ]; then
    kill "$pid"
    for _ in $(seq 1 100); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.05
    done
  fi
  rm -f "$pidfile"
}

stop() {
  local kind
  kind=$(cat "$kind_file" 2>/dev/null || echo pulseaudio)
  case "$kind" in
    pulseaudio) end_daemon "$runtime/pid" pulseaudio ;;
    pipewire)
      end_daemon "$runtime/pipewire-pulse.pid" pipewire-pulse
      end_daemon "$runtime/wireplumber.pid" wireplumber
      end_daemon "$runtime/pipewire.pid" pipewire
      ;;
  esac
  rm -f "$socket"
}

case "$action" in
  start) start ;;
  stop) stop ;;
  *) usage ;;
esac
