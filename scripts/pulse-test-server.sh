#!/usr/bin/env bash
# A private PulseAudio daemon with one null sink, for the sound tests and benchmarks.
#   scripts/pulse-test-server.sh start DIR   start it with all its state under DIR; print the
#                                            environment lines its clients need
#   scripts/pulse-test-server.sh stop DIR    end the daemon started in DIR
# Works as root and as a normal user: the daemon gets its own runtime directory, loads no
# default script (-n) and only the modules named here, and never touches a desktop's server.
set -euo pipefail

usage() { echo "usage: $0 start|stop DIR" >&2; exit 2; }
[ $# -eq 2 ] || usage
action=$1
mkdir -p "$2"
dir=$(cd "$2" && pwd)
runtime="$dir/runtime"
socket="$dir/native"
pidfile="$runtime/pid"

private_env() {
  export XDG_RUNTIME_DIR="$runtime" PULSE_RUNTIME_PATH="$runtime" PULSE_STATE_PATH="$dir/state"
  # Everything the daemon keeps (cookie, state, config) stays under DIR, whoever runs it.
  export PULSE_CONFIG_PATH="$dir/config" PULSE_COOKIE="$dir/config/cookie" HOME="$dir/home"
  unset PULSE_SERVER PULSE_SINK
}

start() {
  if [ -S "$socket" ] && PULSE_SERVER="unix:$socket" pactl info >/dev/null 2>&1; then
    echo "export PULSE_SERVER=unix:$socket"
    return 0
  fi
  mkdir -p "$runtime" "$dir/state" "$dir/config" "$dir/home"
  chmod 700 "$runtime"
  (
    private_env
    pulseaudio --system=false -n --daemonize=yes --exit-idle-time=-1 --use-pid-file=yes \
      --disallow-exit=yes --high-priority=no --realtime=no --log-target="file:$dir/pulseaudio.log" \
      --load="module-null-sink sink_name=tarvelo_null rate=48000 channels=2" \
      --load="module-native-protocol-unix auth-anonymous=1 auth-cookie-enabled=0 socket=$socket"
  ) || { echo "pulse-test-server: pulseaudio failed to start; see $dir/pulseaudio.log" >&2; exit 1; }
  for _ in $(seq 1 100); do
    if PULSE_SERVER="unix:$socket" pactl info >/dev/null 2>&1; then
      echo "export PULSE_SERVER=unix:$socket"
      return 0
    fi
    sleep 0.05
  done
  echo "pulse-test-server: the daemon does not answer on $socket; see $dir/pulseaudio.log" >&2
  exit 1
}

stop() {
  [ -f "$pidfile" ] || { echo "pulse-test-server: no pid file in $runtime" >&2; return 0; }
  local pid
  pid=$(tr -dc '0-9' < "$pidfile")
  [ -n "$pid" ] || return 0
  # Only end the process if it is still the daemon that wrote this pid file.
  if [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = "pulseaudio" ]; then
    kill "$pid"
    for _ in $(seq 1 100); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.05
    done
  fi
  rm -f "$pidfile" "$socket"
}

case "$action" in
  start) start ;;
  stop) stop ;;
  *) usage ;;
esac
