# Sourced by the install tests: a tool they need that is missing fails the test by name, with
# the Debian package that brings it, rather than letting the check pass unseen.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# require_tool TOOL DEBIAN_PACKAGE
require_tool() {
    command -v "$1" >/dev/null 2>&1 || fail "$1 is missing: install the Debian package $2"
}
