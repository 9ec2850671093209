# Sourced by scripts/run and scripts/test: installs the Debian packages the project needs, once.
VARLO_PACKAGES="build-essential cmake ninja-build pkg-config qt6-base-dev qt6-base-private-dev qt6-webengine-dev qt6-httpserver-dev
qt6-websockets-dev libqt6opengl6-dev libpsl-dev publicsuffix libqt6sql6-sqlite qt6-l10n-tools qt6-tools-dev qt6-translations-l10n libgl-dev libx11-dev xvfb xauth x11-utils fonts-dejavu-core iproute2
util-linux clang libclang-rt-14-dev appstream desktop-file-utils openssl xdg-utils dpkg-dev help2man lintian"

varlo_sudo() {
    if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

varlo_ensure_packages() {
    missing=""
    for p in $VARLO_PACKAGES; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
    done
    if [ -n "$missing" ]; then
        echo "Installing:$missing"
        varlo_sudo apt-get update -q
        varlo_sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
    fi
}

# Configure (first time) and build into $1 with the extra cmake arguments that follow.
# VARLO_TARGETS, when set, names the only targets to build.
varlo_build() {
    dir=$1
    shift
    if [ ! -f "$dir/build.ninja" ]; then
        cmake -S "$VARLO_ROOT" -B "$dir" -G Ninja "$@"
    fi
    if [ -n "${VARLO_TARGETS:-}" ]; then
        cmake --build "$dir" --target $VARLO_TARGETS
    else
        cmake --build "$dir"
    fi
}

# Runs a command inside a private network namespace with only loopback up.
varlo_offline() {
    if [ "$(id -u)" = 0 ]; then
        unshare --net sh -c 'ip link set lo up && exec "$@"' sh "$@"
    else
        unshare --map-root-user --net sh -c 'ip link set lo up && exec "$@"' sh "$@"
    fi
}

# The JavaScript packages the tests serve to pages (the fingerprinting library that measures the
# anonymous face), from the npm registry into build-deps/npm, once.
VARLO_NODE_PACKAGES="@fingerprintjs/fingerprintjs@3.4.2"
varlo_ensure_node_packages() {
    dir="$VARLO_ROOT/build-deps/npm"
    if [ ! -f "$dir/node_modules/@fingerprintjs/fingerprintjs/dist/fp.min.js" ]; then
        # npm comes with Node.js from its own packages, or else from Debian's.
        if ! command -v npm >/dev/null 2>&1; then
            varlo_sudo apt-get update -q
            varlo_sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends npm
        fi
        mkdir -p "$dir"
        (cd "$dir" && npm install --no-audit --no-fund --no-save --prefix "$dir" $VARLO_NODE_PACKAGES)
    fi
}
