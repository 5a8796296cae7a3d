#!/bin/sh
# Installs from Debian's packages what the README's commands need: with no
# argument, what building and running the program need; each argument adds
#   --tests     the Linux tests, the screen reader and the Wayland session
#               they use, the Debian package and its checks, the benchmark
#   --windows   cross-building for Windows, its installer, Wine, and the
#               minimal Debian 13 whose Wine reads it through UI Automation
#   --web       building for browsers (in a minimal Debian 13, which
#               brings its own emscripten), the site and its zip, and testing it
#               in Chromium (puppeteer-core from npm, with its lock file),
#               with Orca, in Firefox ESR and in WebKitGTK
#   --debian    making the minimal Debian 12 and 13 systems that the
#               debian and debian13 legs build and test in, piuparts and
#               diffoscope
# --windows and --debian also bring Node.js, for the bills of materials'
# validator from npm (tests/sbom/); --tests for the JavaScript's linters.
# Works on Debian 12 and 13. Runs apt-get as root, or via sudo.
set -eu

packages="cmake g++ make qt6-base-dev libx11-dev libfontconfig-dev fonts-urw-base35 fonts-dejavu-core"
# add PACKAGE...: wanted too.
add() { packages="$packages $*"; }
# What several options need: a virtual X server driven and read as a person
# would; Orca in a session of its own; reading text off a screenshot;
# Node.js, with Debian's npm unless npm came with another build of Node.js
# (NodeSource's brings its own, and conflicts with Debian's).
x_server="xvfb xdotool x11-utils imagemagick"
screen_reader="dbus at-spi2-core python3-pyatspi orca speech-dispatcher speech-dispatcher-espeak-ng pulseaudio openbox"
ocr="tesseract-ocr tesseract-ocr-spa"
add_node() { add nodejs; command -v npm >/dev/null || add npm; }
for wanted in "$@"; do
    case $wanted in
    --tests)
        add $x_server $screen_reader libxtst-dev time file
        add dpkg-dev desktop-file-utils appstream lintian man-db
        add weston xwayland qt6-wayland shellcheck jq flake8
        # ESLint and TypeScript's checker over the JavaScript, from npm.
        add_node
        # The legs again as a contributor (scripts/as-contributor.sh).
        add sudo passwd
        # The C++ layout's judge (tests/format.sh): Debian 12's clang-format.
        if grep -q '^12' /etc/debian_version; then add clang-format-14; fi ;;
    --windows)
        add g++-mingw-w64-x86-64-posix qt6-base-dev-tools fonts-texgyre $x_server $ocr
        add wixl msitools faketime python3 zip dpkg-dev diffoscope-minimal osslsigncode openssl
        add wine wine64 unzip debootstrap jq
        # The bills of materials' validator (tests/sbom/), from npm.
        add_node ;;
    --web)
        add debootstrap librsvg2-bin webp zopfli brotli zip unzip $x_server x11-apps $ocr
        add chromium firefox-esr webkit2gtk-driver python3-selenium $screen_reader
        add nginx libnginx-mod-http-brotli-static apache2 wabt libxml2-utils
        add_node ;;
    --debian)
        add debootstrap dpkg-dev piuparts diffoscope-minimal python3
        add_node ;;
    *)
        echo "usage: $0 [--tests] [--windows] [--web] [--debian]" >&2
        exit 2 ;;
    esac
done

if [ "$(id -u)" = 0 ]; then as_root=; else as_root=sudo; fi
$as_root apt-get update -qq
# shellcheck disable=SC2086 # the list is split on purpose
$as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $packages >/dev/null
