#!/bin/sh
# Installs the Debian package with apt-get, starts the installed program in
# Xvfb, checks its window, its house picture and the face its marks are
# drawn in, closes it, and removes the package again. Needs root; skipped
# (77) otherwise, or when a tervalo package is already installed on this
# machine.
# Usage: test_deb_roundtrip.sh SOURCE-FOLDER WMDELETE PACKAGE.deb
set -u
source=$1
wmdelete=$2
deb=$3
[ "$(id -u)" = 0 ] || { echo "skipped: needs root to install a package"; exit 77; }
if dpkg-query -W -f='${Status}' tervalo 2>/dev/null | grep -q 'installed'; then
    echo "skipped: a tervalo package is installed already; not touching it"
    exit 77
fi

. "$(dirname "$0")/../shared/harness.sh"

work=$(mktemp -d)
xvfb=
tervalo=
cleanup() {
    kill $tervalo $xvfb 2>/dev/null
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq tervalo >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT

echo "the package: $deb"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins fonts-urw-base35; do
    check "it depends on $needed" sh -c "echo '$depends' | grep -q '$needed'"
done

DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null 2>&1
check "apt-get installs it" test -x /usr/bin/tervalo

start_xvfb

start_tervalo /usr/bin/tervalo 2>"$work/stderr"
check "the installed program opens Tervalo Quiroval" test -n "$main"

if [ -n "$main" ]; then
    eval "$(xdotool getwindowgeometry --shell "$main")"
    # The house, shrunk to its box, where the box is: most pixels match
    # (the marks lie on it and the scalers differ at edges).
    convert "$source/assets/house.jpg" -resize '608x350!' "$work/house.png"
    house_shown() {
        for _ in $(seq 40); do
            import -window root -crop "608x350+$((X + 488))+$((Y + 80))" +repage "$work/shown.png"
            differ=$(compare -metric AE -fuzz 12% "$work/shown.png" "$work/house.png" null: 2>&1)
            [ "${differ%%.*}" -lt 6000 ] 2>/dev/null && return 0
            sleep 0.05
        done
        echo "  pixels that differ: $differ of 212800"
        return 1
    }
    check "it shows the house picture" house_shown
    # The marks' font: URW Gothic's bold face from its OpenType file, never
    # the Type 1 copy that draws light.
    faces=$(grep -o '/usr/share/fonts/.*URWGothic.*' "/proc/$tervalo/maps" | sort -u | tr '\n' ' ')
    echo "  faces read: $faces"
    check "its marks are drawn from URWGothic-Demi.otf, no Type 1 face" \
        sh -c 'case $1 in *.t1*) exit 1 ;; *URWGothic-Demi.otf*) exit 0 ;; *) exit 1 ;; esac' - "$faces"

    close_tervalo
    check "closing it ends it with exit code 0 (got ${status:-still running})" test "$status" = 0
    [ "$status" = 0 ] || sed 's/^/  stderr: /' "$work/stderr"
    tervalo=
fi

DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq tervalo >/dev/null 2>&1
check "apt-get removes it again" test ! -e /usr/bin/tervalo

finish
