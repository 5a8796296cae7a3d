# Sourced by the builds (SOURCE_DATE_EPOCH set): fixed_zip ZIP FOLDER
# [ZIP OPTION...] zips the files under FOLDER, named as paths inside it, in
# a fixed order, dated SOURCE_DATE_EPOCH, with no owner or extra times, so
# that two builds of the same sources give the same zip. ZIP is an absolute
# path; it is made anew.
fixed_zip() {
    fixed_zip_file=$1
    fixed_zip_folder=$2
    shift 2
    rm -f "$fixed_zip_file"
    (
        cd "$fixed_zip_folder" || exit 1
        find . -type f -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
        find . -type f | sed 's#^\./##' | LC_ALL=C sort | TZ=UTC zip -X -q "$@" -@ "$fixed_zip_file"
    )
}
