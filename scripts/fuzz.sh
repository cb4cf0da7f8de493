#!/usr/bin/env bash
# Runs every fuzz target of a build made with -DTARVELO_FUZZ=ON (clang, with ASan and UBSan),
# each for its share of SECONDS, on a fresh copy of its seed corpus (tests/fuzz/corpus/NAME) in a
# temporary folder: the repository's corpus is never written. Prints the inputs each target ran;
# fails on any finding (a crash, a sanitizer report, a broken oracle, a leak, a hang), naming the
# reproducer, kept under BUILD_DIR/fuzz-findings/, and the command that runs it again.
#   scripts/fuzz.sh BUILD_DIR            the short run: about 60 seconds in all (CI)
#   scripts/fuzz.sh BUILD_DIR 3600       a long run: an hour in all, the same way
# TARVELO_FUZZ_FORK=N runs N fuzzing processes per target (libFuzzer's -fork; default 1, one).
set -euo pipefail

[ $# -ge 1 ] && [ $# -le 2 ] || { echo "usage: $0 BUILD_DIR [SECONDS]" >&2; exit 2; }
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "$1" && pwd)
seconds=${2:-60}
fork=${TARVELO_FUZZ_FORK:-1}
[[ $seconds =~ ^[1-9][0-9]*$ ]] || { echo "fuzz: SECONDS must be a whole number above 0, not '$seconds'" >&2; exit 2; }
[[ $fork =~ ^[1-9][0-9]*$ ]] || { echo "fuzz: TARVELO_FUZZ_FORK must be a whole number above 0" >&2; exit 2; }

# Each target with the longest input worth trying: past the loader's 4 KiB read window, past
# the 399 characters a number field reads, past a melody of a few notes (each half a second).
targets=(
  "wave_loader 8192"
  "name_mapping 512"
  "float_text 1024"
  "melody 64"
  "command_line 512"
  "parameter_split 512"
)
share=$(( seconds / ${#targets[@]} ))
[ "$share" -ge 1 ] || share=1

for entry in "${targets[@]}"; do
  name=${entry%% *}
  [ -x "$build/tests/fuzz/fuzz_$name" ] || {
    echo "fuzz: $build/tests/fuzz/fuzz_$name is missing: configure the build with clang and -DTARVELO_FUZZ=ON and build it" >&2
    exit 1
  }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tarvelo-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
findings="$build/fuzz-findings"
failed=0
found=()
total=0

for entry in "${targets[@]}"; do
  name=${entry%% *}
  max_len=${entry##* }
  corpus="$work/$name/corpus"
  mkdir -p "$corpus" "$work/$name/tmp" "$findings/$name"
  cp "$top/tests/fuzz/corpus/$name/"* "$corpus/"
  options=(-max_total_time="$share" -max_len="$max_len" -timeout=20 -print_final_stats=1
           -artifact_prefix="$findings/$name/")
  [ "$fork" -gt 1 ] && options+=(-fork="$fork")
  log="$work/$name/log"
  status=0
  # The targets' own temporary files (the loader's drive) go in the run's folder too.
  TMPDIR="$work/$name/tmp" "$build/tests/fuzz/fuzz_$name" "${options[@]}" "$corpus" >"$log" 2>&1 || status=$?
  # The count of inputs run: libFuzzer's final statistics, or in fork mode its last status line.
  runs=$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\).*/\1/p' "$log" | tail -1)
  [ -n "$runs" ] || runs=$(sed -n 's/^#\([0-9][0-9]*\).*/\1/p' "$log" | tail -1)
  runs=${runs:-0}
  total=$(( total + runs ))
  if [ "$status" -eq 0 ]; then
    printf 'fuzz: %-16s %12s inputs in %s s, no finding (corpus %s files)\n' "$name" "$runs" "$share" \
      "$(find "$corpus" -type f | wc -l)"
    continue
  fi
  failed=1
  found+=("$name")
  echo "fuzz: $name FOUND A FAULT (exit $status) after $runs inputs; its output:" >&2
  grep -E -A12 'fuzz finding|ERROR: |runtime error|SUMMARY' "$log" | head -60 >&2 || tail -40 "$log" >&2
  while IFS= read -r artifact; do
    echo "fuzz: reproducer $artifact" >&2
    echo "fuzz: run it again with: $build/tests/fuzz/fuzz_$name $artifact" >&2
  done < <(sed -n "s/.*Test unit written to \(.*\)$/\1/p" "$log")
done

# Only the targets that found something keep a folder of reproducers.
find "$findings" -mindepth 1 -type d -empty -delete
rmdir "$findings" 2>/dev/null || true
echo "fuzz: $total inputs in all"
[ "$failed" -eq 0 ] || echo "fuzz: FINDINGS in ${found[*]}: the reproducers are under $findings" >&2
exit "$failed"
