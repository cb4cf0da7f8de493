#!/usr/bin/env bash
# The installed manual page renders without a warning and documents what the program and the
# README say a user can set: every option of `tarvelo --help`, every variable of the README's
# environment table and TARVELO_SHOW_COMMAND, and the signals that end the player.
#   man_page_test.sh PREFIX README
set -euo pipefail
. "$(dirname "$0")/../require_tool.sh"

prefix=${1:?usage: man_page_test.sh PREFIX README}
readme=${2:?usage: man_page_test.sh PREFIX README}
page="$prefix/share/man/man1/tarvelo.1.gz"
program="$prefix/bin/tarvelo"
[ -f "$page" ] || fail "$page does not exist: was the build installed?"
[ -x "$program" ] || fail "$program does not exist: was the build installed?"
require_tool man man-db
require_tool groff groff-base

warnings=$(MANWIDTH=200 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null) || fail "man cannot render $page"
[ -z "$warnings" ] || fail "$page renders with warnings:"$'\n'"$warnings"
# Hyphenation and adjustment off, so that each word reads whole on one line.
text=$(MANWIDTH=200 MANROFFOPT='-rHY=0' man -E ascii -l "$page" 2>/dev/null | col -b)

missing=()
# The option column of the usage text: each word of it that begins with - or /.
usage=$("$program" --help)
mapfile -t options < <(sed -n 's/^  \([-/][^ ]*\( [A-Z]*\)*\(, [-/][^ ]*\( [A-Z]*\)*\)*\)  .*/\1/p' <<<"$usage" |
    tr ',' '\n' | sed -n 's/^ *\([-/][^ ]*\).*/\1/p')
[ "${#options[@]}" -ge 5 ] || fail "no options read from tarvelo --help:"$'\n'"$usage"
for option in "${options[@]}"; do
    grep -qE "(^|[^[:alnum:]-])${option}([^[:alnum:]-]|$)" <<<"$text" || missing+=("option $option")
done

# The README's environment table: the rows between its heading and the next one.
mapfile -t variables < <(sed -n '/^## Environment/,/^## /s/^| `\([A-Z_]*\)` |.*/\1/p' "$readme")
[ "${#variables[@]}" -ge 5 ] || fail "no variables read from the environment table of $readme"
for name in "${variables[@]}" TARVELO_SHOW_COMMAND SIGTERM SIGHUP SIGINT; do
    grep -qw "$name" <<<"$text" || missing+=("$name")
done

[ "${#missing[@]}" -eq 0 ] || fail "$page does not document: ${missing[*]}"
echo "ok: ${#options[@]} options (${options[*]}) and ${#variables[@]} variables documented"
