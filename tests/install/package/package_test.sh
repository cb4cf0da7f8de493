#!/usr/bin/env bash
# The Debian package as a user meets it: made by cpack from the build, installed with dpkg,
# started from its desktop entry on a private X server, ended as a desktop's logout ends it,
# then removed and purged. dpkg works on a root folder and a package database of the test's own
# (--root), so the test needs no privilege and the machine's own /usr and dpkg database are
# only ever read; that the machine has what the package depends on is read from its database.
#   package_test.sh BUILD_DIR APP_ID
# TARVELO_TEST_DISPLAY=N runs the X server as :N; unset, it takes a free display.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../require_tool.sh"

usage="usage: package_test.sh BUILD_DIR APP_ID"
build=$(cd "${1:?$usage}" && pwd)
app_id=${2:?$usage}
package=tarvelo

for tool in cmake:cmake cpack:cmake dpkg:dpkg dpkg-deb:dpkg dpkg-query:dpkg dpkg-shlibdeps:dpkg-dev \
    readelf:binutils ldd:libc-bin Xvfb:xvfb xdotool:xdotool xprop:x11-utils \
    desktop-file-validate:desktop-file-utils man:man-db; do
    require_tool "${tool%%:*}" "${tool##*:}"
done
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvelo-package.XXXXXX")
xvfb_pid=
player_pid=
cleanup() {
    local status=$?
    [ -z "$player_pid" ] || kill -KILL "$player_pid" 2>/dev/null || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT

# The root that dpkg installs into, with an empty database of its own. Its dependencies are
# not in that database: they are the machine's, checked against its database below.
sysroot="$work/sysroot"
mkdir -p "$sysroot/var/lib/dpkg/info" "$sysroot/var/lib/dpkg/updates"
: >"$sysroot/var/lib/dpkg/status"
: >"$sysroot/var/lib/dpkg/available"
own_dpkg() { dpkg --root="$sysroot" --force-not-root --force-depends --log=/dev/null "$@"; }
own_status() { DPKG_ADMINDIR="$sysroot/var/lib/dpkg" dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true; }

# The package, made from the build as a user makes it.
cpack -G DEB -B "$work/deb" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
    fail "cpack -G DEB:"$'\n'"$(cat "$work/cpack.log")"
debs=("$work"/deb/*.deb)
[ "${#debs[@]}" -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb: ${debs[*]}"
deb=${debs[0]}
echo "ok: cpack made $(basename "$deb")"

# Its control fields, and a dependency for every library the program links against: the
# machine that builds the package has them all, so only the Depends field shows one missing.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = "$package" ] || fail "Package: $(field Package)"
[ "$(field Section)" = sound ] || fail "Section: $(field Section)"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer: $(field Maintainer)"
[ "$(field Description | wc -l)" -ge 2 ] || fail "Description has no long description"
depends=$(field Depends)
mapfile -t depended < <(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//')
dpkg-deb -x "$deb" "$work/root"
program="$work/root/usr/bin/tarvelo"
# dpkg may know a library by its /lib path or its /usr/lib one, whichever the package ships.
owner_of() {
    local candidate found
    for candidate in "$1" "/usr$1" "${1#/usr}"; do
        if found=$(dpkg-query -S "$candidate" 2>/dev/null); then
            sed -n '1s/[:,].*//p' <<<"$found"
            return 0
        fi
    done
    fail "no package holds $1, which the program needs"
}
needed=()
for soname in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    path=$(ldd "$program" | awk -v name="$soname" '$1 == name && $2 == "=>" { print $3 }')
    [ -n "$path" ] || fail "$soname, which the program needs, is not found on this system"
    needed+=("$(owner_of "$path")")
done
# What Qt loads at run time without the linker knowing: the X11 platform and printing plugins.
needed+=("$(owner_of '*/qt6/plugins/platforms/libqxcb.so')" "$(owner_of '*/qt6/plugins/printsupport/*.so')")
for owner in "${needed[@]}"; do
    printf '%s\n' "${depended[@]}" | grep -qxF "$owner" || fail "Depends lacks $owner: $depends"
done
for dependency in "${depended[@]}"; do
    [ -z "$dependency" ] || [ "$(dpkg-query -W -f='${Status}' "$dependency" 2>/dev/null)" = "install ok installed" ] ||
        fail "Depends names $dependency, which this machine does not have"
done
echo "ok: Depends: $depends"

# It holds what `cmake --install` lays out, nothing more or less.
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
    fail "cmake --install:"$'\n'"$(cat "$work/install.log")"
(cd "$work/prefix" && find . -type f | sed 's|^\./||' | sort) >"$work/installed.txt"
dpkg-deb -c "$deb" | awk '$1 ~ /^-/ { print $6 }' | sed 's|^\./usr/||' | sort >"$work/packaged.txt"
diff -u "$work/installed.txt" "$work/packaged.txt" >&2 || fail "the package does not hold what cmake --install installs"
mapfile -t files <"$work/packaged.txt"
echo "ok: the package holds the ${#files[@]} files of cmake --install"

# Installed, every file is where the package put it, and the desktop finds the entry and the page.
own_dpkg -i "$deb" >"$work/dpkg-install.log" 2>&1 || fail "dpkg -i:"$'\n'"$(cat "$work/dpkg-install.log")"
[ "$(own_status)" = "install ok installed" ] || fail "dpkg does not say $package is installed: $(own_status)"
for file in "${files[@]}"; do
    [ -f "$sysroot/usr/$file" ] || fail "/usr/$file is not installed"
done
entry="$sysroot/usr/share/applications/$app_id.desktop"
report=$(desktop-file-validate "$entry" 2>&1) || true
[ -z "$report" ] || fail "desktop-file-validate $entry:"$'\n'"$report"
page=$(MANPATH="$sysroot/usr/share/man" man -w tarvelo 2>&1) || true
[ "$page" = "$sysroot/usr/share/man/man1/tarvelo.1.gz" ] || fail "man -w tarvelo: $page"
echo "ok: dpkg -i installed it; the desktop entry validates; man finds the page"

# Started as a desktop starts it: the entry's Exec line, with the system's PATH, on an X server
# of the test's own, with settings, drive and sound output of its own.
if [ -n "${TARVELO_TEST_DISPLAY:-}" ]; then
    display=":$TARVELO_TEST_DISPLAY"
    Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
else
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    display=":$(cat "$work/display")"
fi
for _ in $(seq 100); do DISPLAY=$display xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
DISPLAY=$display xdotool getdisplaygeometry >/dev/null 2>&1 || fail "Xvfb $display did not start:"$'\n'"$(cat "$work/xvfb.log")"

exec_line=$(sed -n 's/^Exec=//p' "$entry")
read -r -a command <<<"$exec_line"
system_path="$sysroot/usr/bin:/usr/bin:/bin"
[ "$(PATH=$system_path command -v "${command[0]}")" = "$sysroot/usr/bin/tarvelo" ] ||
    fail "Exec=$exec_line does not start the installed /usr/bin/tarvelo"
mkdir -p "$work/home" "$work/config" "$work/drive" "$work/runtime"
chmod 700 "$work/runtime"
# A sanitizer build's runtime options (its suppressions, the folder for its reports) go along:
# a desktop's environment holds none of them.
sanitizer_options=()
for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS TSAN_OPTIONS; do
    [ -z "${!name:-}" ] || sanitizer_options+=("$name=${!name}")
done
env -i PATH=$system_path HOME="$work/home" DISPLAY="$display" XDG_CONFIG_HOME="$work/config" \
    XDG_RUNTIME_DIR="$work/runtime" TARVELO_AUDIO=null TARVELO_DRIVES="c=$work/drive" "${sanitizer_options[@]}" \
    "${command[@]}" >"$work/player.log" 2>&1 &
player_pid=$!
window=$(DISPLAY=$display timeout 30 xdotool search --sync --onlyvisible --pid "$player_pid" --name '^Tarvelo$' | head -n 1) ||
    fail "no window titled Tarvelo within 30 s:"$'\n'"$(cat "$work/player.log")"
# A dock matches the window to its entry by the window's class.
wm_class=$(DISPLAY=$display xprop -id "$window" WM_CLASS | sed -n 's/.*= "[^"]*", "\([^"]*\)"/\1/p')
startup_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ "$wm_class" = "$startup_class" ] || fail "the window's class is '$wm_class', the entry's StartupWMClass '$startup_class'"
echo "ok: Exec=$exec_line opened the window 'Tarvelo' of class $wm_class on $display"

# Ended, the process is a zombie until it is waited for: a bare wait could hang the test.
has_ended() { [ ! -e "/proc/$1/stat" ] || [ "$(cut -d ' ' -f 3 "/proc/$1/stat")" = Z ]; }
kill -TERM "$player_pid"
for _ in $(seq 100); do has_ended "$player_pid" && break; sleep 0.1; done
has_ended "$player_pid" || fail "the player did not end within 10 s of SIGTERM"
status=0
wait "$player_pid" || status=$?
player_pid=
[ "$status" -eq 0 ] || fail "the player ended with status $status on SIGTERM:"$'\n'"$(cat "$work/player.log")"
echo "ok: SIGTERM ended it with status 0"

# Removed, nothing of it is left; purged, dpkg forgets it.
own_dpkg -r "$package" >"$work/dpkg-remove.log" 2>&1 || fail "dpkg -r:"$'\n'"$(cat "$work/dpkg-remove.log")"
for file in "${files[@]}"; do
    [ ! -e "$sysroot/usr/$file" ] || fail "/usr/$file is left after dpkg -r"
done
own_dpkg --purge "$package" >"$work/dpkg-purge.log" 2>&1 || fail "dpkg --purge:"$'\n'"$(cat "$work/dpkg-purge.log")"
case "$(own_status)" in "" | un*) ;; *) fail "after the purge dpkg still knows $package ($(own_status))" ;; esac
echo "ok: dpkg -r removed every file; dpkg --purge left nothing"
