# Sourced by the build scripts for Windows and the web: SOURCE_DATE_EPOCH,
# unless it is set, the latest changelog entry's time, for every time a
# build writes into what it makes (the linker's, the resources', the zips'
# and the installer's), so that two builds of one source give the same
# bytes wherever and whenever they run, as Debian's own builds do.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(date -d "$(sed -n 's/^ -- .*>  //p' debian/changelog | head -n 1)" +%s)}
export SOURCE_DATE_EPOCH
