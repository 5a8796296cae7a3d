# Sourced: the Qt the Windows and web programs are built with, Debian 13's
# qt6-base of this upstream version. Its source folder, both Qts' prefixes
# and caches and the shared archives' names are made from it; the presets
# take the prefix from the scripts (TERVALO_QT_PREFIX). Part of both Qt
# recipes' fingerprints.
# shellcheck disable=SC2034 # for the script that sources this
qt_version=6.8.2
# The two Qts' folder names, made from it: their caches, prefixes and
# shared archives are named so.
qt_windows=qt$qt_version-win64-mingw-static
qt_web=qt$qt_version-wasm
