# The one version number: the latest entry of debian/changelog, read before
# project() is called (TERVALO_VERSION).
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../debian/changelog latest LIMIT_COUNT 1)
if(NOT latest MATCHES "^tervalo \\(([0-9]+\\.[0-9]+\\.[0-9]+)\\) ")
    message(FATAL_ERROR "debian/changelog does not begin with tervalo (x.y.z): ${latest}")
endif()
set(TERVALO_VERSION ${CMAKE_MATCH_1})
