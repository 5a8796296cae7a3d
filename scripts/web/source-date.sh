# Sourced by the web's build scripts: SOURCE_DATE_EPOCH, unless it is set,
# the latest changelog entry's time (as for Windows), for every time a
# build writes into the site, so that two builds of one source give the
# same site wherever and whenever they run.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(date -d "$(sed -n 's/^ -- .*>  //p' debian/changelog | head -n 1)" +%s)}
export SOURCE_DATE_EPOCH
