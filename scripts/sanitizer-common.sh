# What the sanitizer builds of CI share (ci-clang.sh, ci-tsan.sh); sourced, not run. Each
# function takes the caller's name first, for its messages.

# The sound tests need the server that the caller started, and it must answer.
require_sound_server() {
  local name=$1
  if [ -z "${PULSE_SERVER:-}" ]; then
    echo "$name: PULSE_SERVER is unset: the sound tests need the sound server the caller started (scripts/pulse-test-server.sh start DIR prints it)" >&2
    return 1
  fi
  command -v pactl >/dev/null || { echo "$name: pactl is not installed (Debian: pulseaudio-utils)" >&2; return 1; }
  pactl info >/dev/null 2>&1 || { echo "$name: the sound server in PULSE_SERVER=$PULSE_SERVER does not answer" >&2; return 1; }
}

# clang, the sanitizers' runtimes and a symbolizer: the reports name functions, and the
# suppressions match them by name. Sets `symbolizer` to the symbolizer's path.
require_sanitizer_toolchain() {
  local name=$1 sanitizers=$2 tool probe
  for tool in clang clang++; do
    command -v "$tool" >/dev/null || { echo "$name: $tool is not installed (Debian: clang)" >&2; return 1; }
  done
  symbolizer=$(command -v llvm-symbolizer || command -v llvm-symbolizer-14 || true)
  [ -n "$symbolizer" ] || { echo "$name: llvm-symbolizer is not installed (Debian: llvm)" >&2; return 1; }
  probe=$(mktemp -d "${TMPDIR:-/tmp}/tarvelo-sanitizer-probe.XXXXXX")
  if ! echo 'int main() { return 0; }' | clang++ -x c++ - -fsanitize="$sanitizers" -o "$probe/probe" 2>"$probe/log" ||
    ! "$probe/probe"; then
    echo "$name: clang cannot build with -fsanitize=$sanitizers (Debian: libclang-rt-14-dev):" >&2
    cat "$probe/log" >&2
    rm -rf "$probe"
    return 1
  fi
  rm -rf "$probe"
}

# An empty folder in the build for the sanitizers' reports (log_path), each a file named by the
# process that wrote it, so that a report of a process whose end a test does not check is seen.
sanitizer_reports_dir() {
  local dir
  dir="$(cd "$1" && pwd)/sanitizer-reports"
  rm -rf "$dir"
  mkdir -p "$dir"
  echo "$dir"
}

# Prints every report in the folder; fails if there is one.
sanitizer_findings() {
  local name=$1 dir=$2 reports report
  mapfile -t reports < <(find "$dir" -type f | sort)
  if [ ${#reports[@]} -eq 0 ]; then
    echo "$name: no sanitizer report"
    return 0
  fi
  for report in "${reports[@]}"; do
    echo "== $report"
    cat "$report"
  done
  echo "$name: ${#reports[@]} sanitizer report(s), in $dir" >&2
  return 1
}
