# Sourced by the build scripts, run from the project's top: sbom PLATFORM
# BUILD ARTEFACT OUT [ARG...] writes ARTEFACT's bill of materials to OUT
# (scripts/sbom/sbom.py) from what the program's build in BUILD left for it:
# Qt's own SBOM, the Debian packages it was built with, its link line;
# PLATFORM is windows, web or scorm. Further arguments go to sbom.py.
# Its variables start with sbom_, not to clobber the caller's.
sbom() {
    case $1 in
    windows) sbom_link=$2/CMakeFiles/tervalo.dir/linkLibs.rsp
        sbom_patches="scripts/qt-patches/*.patch scripts/windows/qt-patches/*.patch" ;;
    *) sbom_link=$2/build.ninja sbom_patches="scripts/qt-patches/*.patch scripts/web/qt-patches/*.patch" ;;
    esac
    sbom_kind=$1 sbom_build=$2 sbom_artefact=$3 sbom_out=$4
    shift 4
    # shellcheck disable=SC2086 # the patches' patterns, expanded on purpose
    python3 -B scripts/sbom/sbom.py "$sbom_kind" "$sbom_artefact" "$sbom_out" --qt-sbom "$sbom_build/qt-sbom.spdx" \
        --link "$sbom_link" --packages "$sbom_build/packages.txt" --npm-lock web/package-lock.json \
        --patches $sbom_patches \
        --version "$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$sbom_build/CMakeCache.txt")" "$@"
}
