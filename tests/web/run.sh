#!/bin/sh
# The web leg's tests: the site that scripts/web/site.sh laid out, checked
# against the browsers it promises (compat.mjs), served on 127.0.0.1 and
# used in Debian's Chromium (as seen, as a screen reader and the keyboard
# find it, with WebGL and without, as older browsers lack what it uses, as
# it says where it cannot start, as the devices pupils hold present themselves,
# with Orca, slowed too, as a plain server and nginx send it, and inside
# another site's frame, and the SCORM package in a learning platform's) and
# Firefox ESR (with Orca too) through puppeteer-core, which npm installs
# from the lock file beside this script, and in WebKitGTK through Selenium
# (and with Orca); and tervalo.html, beside the site, opened as a file.
# Usage: run.sh path/to/site path/to/screenshots
set -eu
here=$(cd "$(dirname "$0")" && pwd)
site=$(cd "$1" && pwd)
mkdir -p "$2"
shots=$(cd "$2" && pwd)
cd "$here"
npm ci --no-audit --no-fund --loglevel=error
# The browsers' own files go to a home of their own.
home=$(mktemp -d)
xvfb=
# (WebKitGTK's document portal may hold a folder of it a moment longer.)
trap 'kill $xvfb 2>/dev/null; rm -rf "$home" 2>/dev/null || { sleep 2; rm -rf "$home"; }' EXIT
status=0
# Every script, the CSS and the program against the browsers promised.
node compat.mjs "$site" || status=1
# The bills of materials of the site, tervalo.html and the SCORM package.
sh test_sbom.sh "$site" || status=1
HOME=$home node test_web.mjs "$site" "$shots" || status=1
HOME=$home node test_layer.mjs "$site" "$shots" || status=1
# The same again where the browser has no WebGL: drawn on Qt's 2D canvas.
HOME=$home TERVALO_WEBGL=off node test_web.mjs "$site" "$shots/no-webgl" || status=1
HOME=$home TERVALO_WEBGL=off node test_layer.mjs "$site" "$shots/no-webgl" || status=1
HOME=$home TERVALO_WEBGL=off node test_devices.mjs "$site" "$shots/no-webgl" || status=1
# As the browsers schools keep play it: no WebGL, no `inert`, a slow
# device on a slow line; and where it cannot start.
for test in test_nowebgl test_noinert test_slowline test_nostart; do
    HOME=$home node "$test.mjs" "$site" "$shots" || status=1
done
HOME=$home node test_devices.mjs "$site" "$shots" || status=1
HOME=$home node test_servers.mjs "$site" "$shots" || status=1
# Inside an outer page of another origin, by docs/web.md's line.
HOME=$home node test_embed.mjs "$site" "$shots" || status=1
# The SCORM package in a learning platform's frame, scorm-again playing the
# platform; its scripts against the browsers promised too.
node compat.mjs "$(dirname "$site")/scorm" || status=1
HOME=$home node test_scorm.mjs "$(ls "$(dirname "$site")"/tervalo-*-scorm12.zip)" "$shots/scorm" || status=1
# Orca, with a home, an X server and buses of its own: in Chromium, in
# Chromium slowed four and six times (as a slow Chromebook, or a busy one),
# in Firefox ESR and in WebKitGTK.
for engine in chromium "chromium 4" "chromium 6" firefox webkit; do
    # (This script stops on a failing command: each result is caught.)
    result=0
    # shellcheck disable=SC2086 # the engine and its slowdown
    sh orca.sh "$site" $engine || result=$?
    # 3: Orca missed the window's coming up, which a busy machine can make
    # it do: once more, in a new session.
    # shellcheck disable=SC2086
    [ "$result" = 3 ] && { result=0; sh orca.sh "$site" $engine || result=$?; }
    [ "$result" = 0 ] || status=1
done
. "$here/../shared/harness.sh"
start_xvfb 1400x900
HOME=$home node test_firefox.mjs "$site" "$shots" || status=1
# The same in one file, opened from a folder of its own as a file.
HOME=$home node test_onefile.mjs "$(dirname "$site")/tervalo.html" "$site" "$shots/onefile" || status=1
# Debian's WebKitGTK (Safari's engine) with its WebDriver, on a D-Bus
# session of its own; Debian's Python, which has Selenium.
HOME=$home dbus-run-session -- env -C .. /usr/bin/python3 -B -m web.webkit "$site" "$shots" 2>"$home/webkit.log" \
    || { status=1; tail -n 30 "$home/webkit.log"; }
# And tervalo.html from a folder that holds nothing else, as a file.
mkdir "$home/alone"
cp "$(dirname "$site")/tervalo.html" "$home/alone/"
HOME=$home dbus-run-session -- env -C .. /usr/bin/python3 -B -m web.webkit "$site" "$shots" "$home/alone/tervalo.html" \
    2>"$home/webkit-onefile.log" || { status=1; tail -n 30 "$home/webkit-onefile.log"; }
exit $status
