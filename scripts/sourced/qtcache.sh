# Sourced by the scripts that build Qt for another platform into a cache
# (windows/qt.sh, web/qt.sh): what they share.

# use_cached_qt CACHE [ARCHIVE [RECIPE]]: if the cache holds a Qt, prints it
# and ends the script; else, given an archive of a Qt built by the same
# recipe, unpacks it as the cache, prints it and ends the script. Else
# returns. With RECIPE, a Qt counts only if the file tervalo-recipe at its
# top holds that fingerprint: one built otherwise is removed, to be built
# again.
use_cached_qt() {
    if [ -x "$1/bin/qt-cmake" ]; then
        if [ -z "${3:-}" ] || [ "$(cat "$1/tervalo-recipe" 2>/dev/null)" = "$3" ]; then
            echo "$1"
            exit 0
        fi
        echo "$1 was built by another recipe: building it again" >&2
        rm -rf "$1" "$1.old"
    fi
    mkdir -p "$(dirname "$1")"
    if [ -n "${2:-}" ] && [ -f "$2" ]; then
        # The archive holds one top folder.
        if [ -n "${3:-}" ] && [ "$(tar -xJOf "$2" --wildcards '*/tervalo-recipe' 2>/dev/null)" != "$3" ]; then
            echo "$2 was built by another recipe: not used" >&2
            return 0
        fi
        unpack=$(mktemp -d "$(dirname "$1")/unpack.XXXXXX")
        tar -C "$unpack" -xJf "$2"
        mv "$unpack"/* "$1"
        rmdir "$unpack"
        echo "unpacked $2" >&2
        echo "$1"
        exit 0
    fi
}

# write_qt_archive QT FILE: QT as an archive that use_cached_qt unpacks,
# the same bytes from the same tree.
write_qt_archive() {
    tar -C "$(dirname "$1")" --sort=name --mtime=@0 --owner=0 --group=0 --numeric-owner \
        -cf - "$(basename "$1")" | xz -T2 -9 >"$2.part"
    mv "$2.part" "$2"
}

# archive_if_asked ARCHIVE SCRIPT: with an ARCHIVE named (qt.sh --archive
# FILE), makes sure SCRIPT's Qt is in the cache, writes it there as that
# archive, prints its name and ends the script. Else returns.
archive_if_asked() {
    [ -n "$1" ] || return 0
    write_qt_archive "$(sh "$2")" "$1"
    echo "$1"
    exit 0
}
