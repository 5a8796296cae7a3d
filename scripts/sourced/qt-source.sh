# Sourced by the Qt recipes (windows/qt-debian13.sh, web/qt-debian13.sh),
# in a minimal Debian 13 as root, with $top the top of the project's
# source: the steps they share, from Debian's qt6-base source to the
# installed tree. Part of both recipes' fingerprints.
# shellcheck source=qt-version.sh disable=SC2154 # top: set by the recipe that sources this
. "$top/scripts/sourced/qt-version.sh"

# qt_tools PACKAGE...: the source lists and the tools every Qt build takes,
# with these.
qt_tools() {
    # A minimal system has Debian's binary lists only.
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >/etc/apt/sources.list.d/debian-src.list
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends cmake ninja-build perl \
        qt6-base-dev qt6-base-dev-tools dpkg-dev patch "$@" >/dev/null
}

# qt_source PLATFORM: Debian's qt6-base source in /src/qt ($src, unpacked
# by dpkg-source with Debian's patches applied), the project's patches
# for both platforms and PLATFORM's own (scripts/qt-patches/,
# scripts/PLATFORM/qt-patches/) on it, and $lite, the configure options
# that leave out what the program never uses (scripts/qt-lite.txt and
# scripts/PLATFORM/qt-lite.txt). Leaves the shell in /src/qt. Qt writes
# its source files' paths into every program: they stay the same.
# shellcheck disable=SC2154 # top: set by the recipe that sources this
qt_source() {
    rm -rf /src/qt
    mkdir -p /src/qt
    cd /src/qt || return
    apt-get source -qq qt6-base
    src=$(ls -d "/src/qt/qt6-base-$qt_version+dfsg")
    patches=$(ls "$top"/scripts/qt-patches/*.patch "$top/scripts/$1"/qt-patches/*.patch)
    for patch in $patches; do
        patch -s -d "$src" -p1 <"$patch"
    done
    echo "qt6-base $(dpkg-parsechangelog -l "$src/debian/changelog" -SVersion)," \
        "$(grep -vc '^[[:space:]]*\(#\|$\)' "$src/debian/patches/series") of Debian's patches applied," \
        "and $(echo "$patches" | wc -l) of the project's" >&2
    # shellcheck disable=SC2034 # for the recipe that sources this
    lite=$(sed 's/#.*//' "$top/scripts/qt-lite.txt" "$top/scripts/$1/qt-lite.txt" | tr -s ' \n' '\n' \
        | sed '/^$/d; s/^/-no-feature-/' | tr '\n' ' ')
}

# qt_install TREE OUT RECIPE: builds the configured Qt in this folder,
# installs it into TREE, its prefix, and moves TREE to OUT whole, with
# RECIPE, the recipe's fingerprint, written into it.
qt_install() {
    cmake --build . --parallel "${JOBS:-$(nproc)}"
    cmake --install . >/dev/null
    # Debian's enable_skip_plugins.patch makes Qt's CMake link no plug-in
    # into a program by default, right for Debian's shared Qt; a static
    # Qt's program would then have no platform plug-in and stop at start.
    # Upstream's default again, in this tree only.
    grep -rl 'set(QT_SKIP_AUTO_PLUGIN_INCLUSION ON)' "$1/lib/cmake" \
        | xargs sed -i 's/set(QT_SKIP_AUTO_PLUGIN_INCLUSION ON)/set(QT_SKIP_AUTO_PLUGIN_INCLUSION OFF)/'
    echo "$3" >"$1/tervalo-recipe"
    rm -rf "$2.building"
    mv "$1" "$2.building"
    mv "$2.building" "$2"
}
