#!/usr/bin/env bash
# Validates an installed desktop file with the tool the desktops' own packaging uses:
#   validate.sh desktop FILE     desktop-file-validate: any error, warning or hint fails
#   validate.sh metainfo FILE    appstreamcli validate --no-net --strict: any issue above pedantic
#                                fails; then the tree FILE is installed in, with its desktop entry
set -euo pipefail
. "$(dirname "$0")/../require_tool.sh"

kind=${1:?usage: validate.sh desktop|metainfo FILE}
file=${2:?usage: validate.sh desktop|metainfo FILE}
[ -f "$file" ] || fail "$file does not exist: was the build installed?"

case "$kind" in
desktop)
    require_tool desktop-file-validate desktop-file-utils
    # It exits 0 on warnings and hints: what it says is the verdict.
    report=$(desktop-file-validate "$file" 2>&1) || true
    [ -z "$report" ] || fail "desktop-file-validate $file:"$'\n'"$report"
    # A file named on the command line opens as an empty document and is not played: offering
    # the player for files (a field code, a MimeType) would promise what it does not do.
    ! grep -qE '^Exec=.*%[fFuU]' "$file" || fail "$file: Exec names a file, which the player would not play"
    ! grep -q '^MimeType=' "$file" || fail "$file: MimeType offers the player for files it would not play"
    ;;
metainfo)
    require_tool appstreamcli appstream
    appstreamcli validate --no-net --strict --explain "$file" || fail "appstreamcli validate $file"
    # share/metainfo/FILE: the prefix, where the metainfo's launchable must be found.
    root=$(cd "$(dirname "$file")/../.." && pwd)
    appstreamcli validate-tree --no-net --strict --explain "$root" || fail "appstreamcli validate-tree $root"
    ;;
*) fail "unknown kind: $kind" ;;
esac
echo "ok: $file"
