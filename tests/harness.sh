#!/bin/sh
# Runs one test program in a throw-away profile: its own HOME, XDG folders and working directory,
# so that no test ever reads or writes the real user's files or /etc.
top=$(mktemp -d "${TMPDIR:-/tmp}/varlo-test.XXXXXX") || exit 1
trap 'rm -rf "$top"' EXIT INT TERM
mkdir -p "$top/home" "$top/config" "$top/data" "$top/xdg" "$top/cache" "$top/runtime" "$top/work"
chmod 700 "$top/runtime"
export HOME="$top/home" XDG_CONFIG_HOME="$top/config" XDG_DATA_HOME="$top/data" \
       XDG_CONFIG_DIRS="$top/xdg" XDG_CACHE_HOME="$top/cache" XDG_RUNTIME_DIR="$top/runtime"
export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu --disable-background-networking --disable-component-update --no-first-run"
[ "$(id -u)" = 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
cd "$top/work" || exit 1
"$@"
