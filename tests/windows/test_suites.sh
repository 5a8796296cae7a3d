#!/bin/sh
# The Qt Test suites built for Windows, run under Wine on Windows' own
# platform with the host's fonts hidden, as on a PC: the manifest and
# version information, the tally, the soak, the keyboard and the layout at
# 96 dpi, and the layout again at 144 dpi.
# Usage: tests/windows/test_suites.sh path/to/build-win
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine.sh"
for_build "$@"
# Room for the window at 144 dpi.
start_wine --no-host-fonts 2400x1600

# The suites, in a folder of their own, with the program they read.
suite="$work/suite"
mkdir "$suite"
cp "$build"/tst_*.exe "$build/tervalo.exe" "$suite/"
run_suite() { # name [arguments]: runs a suite, shows its log when it fails
    name=$1
    shift
    (cd "$suite" && wine "$name.exe" "$@" -o "$name.log,txt" >/dev/null 2>&1)
    result=$?
    [ "$result" = 0 ] || grep -v '^QCRITICAL.*EnableNonClientDpiScaling' "$suite/$name.log"
    grep '^Totals' "$suite/$name.log"
    return "$result"
}
# With no window manager to answer, Wine waits 2 s for one each time a
# window it leaves to one closes: the suites, which make a window per test
# and do not look at its frame, have Wine keep their windows to itself.
x11_driver='HKCU\Software\Wine\X11 Driver'
wine reg add "$x11_driver" /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
check "windows_resources: the manifest and version information read back from tervalo.exe" \
    run_suite tst_winresources
# On Windows' own platform, as the program runs. There every notice is a
# window of Wine's, a few a second: the soak takes its first 1,500 actions
# (the Linux legs take all 5,000), with time for a slow machine.
check "tally, under Wine" run_suite tst_tally
export TERVALO_SOAK_ACTIONS=1500 QTEST_FUNCTION_TIMEOUT=900000
check "soak, under Wine" run_suite tst_soak
unset TERVALO_SOAK_ACTIONS QTEST_FUNCTION_TIMEOUT
check "keyboard, under Wine" run_suite tst_keyboard
check "layout, under Wine at 96 dpi" run_suite tst_layout
grep -E 'QINFO.*(controls|fonts)\((lbl|Label1|Label8)' "$suite/tst_layout.log" | sed 's/^QINFO  : LayoutTest::/  /'
# The program's windows as on a PC: framed, as a window manager's would be.
wine reg delete "$x11_driver" /v Managed /f >/dev/null 2>&1

# At 144 dpi: Windows' own scaling of the system's density.
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
wineserver -w
check "layout, under Wine at 144 dpi: the window, the pictures and the marks over their rooms" \
    run_suite tst_layout windowFrame housePictureFitsItsBox marksLieOverTheirRooms globeIsCutOffByItsBox
finish
