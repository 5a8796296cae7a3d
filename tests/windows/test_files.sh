#!/bin/sh
# The Windows build's files, read without running them: the zip holds
# tervalo.exe, the licence and the notices and nothing else; tervalo.exe is
# a 64-bit GUI program without debugging sections that imports only what
# Windows has itself; the notices name what is linked in.
# Usage: tests/windows/test_files.sh path/to/build-win
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine.sh"
for_build "$1"
echo "tervalo.exe: $(du -k "$build/tervalo.exe" | cut -f1) KiB unstripped; zip: $(du -k "$zip" | cut -f1) KiB, MSI: $(du -k "$msi" | cut -f1) KiB"
scratch

unzip -q "$zip" -d "$work/zip"
check "the zip holds tervalo.exe, its bill of materials, LICENSE.txt and NOTICES.txt, nothing else" \
    test "$(cd "$work/zip" && find . -type f | sort | tr '\n' ' ')" \
    = "./LICENSE.txt ./NOTICES.txt ./tervalo.exe ./tervalo.exe.cdx.json "
exe="$work/zip/tervalo.exe"
echo "tervalo.exe in the zip: $(du -k "$exe" | cut -f1) KiB"
headers="$work/headers"
x86_64-w64-mingw32-objdump -p "$exe" >"$headers"
check "tervalo.exe is an x86-64 program" grep -q "file format pei-x86-64" "$headers"
check "tervalo.exe runs in the GUI subsystem" grep -q "^Subsystem.*(Windows GUI)" "$headers"
debug=$(x86_64-w64-mingw32-objdump -h "$exe" | grep -c '\.debug_')
check "it carries no debugging sections (found $debug)" test "$debug" = 0

# Every DLL it imports comes with Windows 10 and 11 themselves: nothing of
# Qt's or the compiler's, so it runs alone wherever it is put.
windows_dlls=" $(echo advapi32 authz comdlg32 d2d1 d3d11 d3d12 d3d9 dwmapi dwrite dxgi gdi32 imm32 kernel32 mpr \
    msvcrt netapi32 ole32 oleaut32 setupapi shcore shell32 shlwapi user32 userenv uxtheme version \
    winmm winspool.drv ws2_32 wtsapi32) "
imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' "$headers" | tr -d '\r' | tr 'A-Z' 'a-z')
echo "  imports: $(echo $imports)"
only_windows_dlls() {
    foreign=
    for dll in $imports; do
        case $dll in api-ms-win-*) continue ;; esac # API sets: names Windows resolves itself
        case $windows_dlls in *" ${dll%.dll} "* | *" $dll "*) continue ;; esac
        foreign="$foreign $dll"
    done
    [ -z "$foreign" ] || echo "  not Windows' own:$foreign"
    [ -z "$foreign" ]
}
check "it imports only DLLs that Windows has itself" only_windows_dlls

check "LICENSE.txt is the GNU GPL version 3 as Debian ships it" cmp -s "$work/zip/LICENSE.txt" /usr/share/common-licenses/GPL-3
notices="$work/zip/NOTICES.txt"
qt_version=$(cat "$build/qt-version")
check "NOTICES.txt names Qt $qt_version, the version linked in" grep -q "^1\. Qt $qt_version\$" "$notices"
# Each library of Qt's own that the program's link line names has its notice.
bundled=$(grep -o 'libQt6Bundled[A-Za-z0-9]*\.a' "$build/CMakeFiles/tervalo.dir/linkLibs.rsp" | sort -u \
    | sed 's/libQt6Bundled\(.*\)\.a/\1/')
for name in $bundled; do
    check "NOTICES.txt gives the notice of the bundled $name" grep -qi "^- $name" "$notices"
done
for part in "GCC Runtime Library Exception" "winpthreads" "GUST Font License" "GNU Lesser General Public License, version 3"; do
    check "NOTICES.txt has: $part" grep -q "$part" "$notices"
done
finish
