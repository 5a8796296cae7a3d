# The one-line window of the same Qt that the benchmarks compare the
# program with: for the page with TERVALO_WEB_BENCH (bench/web.sh), on
# Windows with the tests (bench/wine.sh), linked as the program is; on Linux
# the benchmarks' own folder, with the tests.
if(EMSCRIPTEN)
    option(TERVALO_WEB_BENCH "Build the one-line page that bench/web.sh compares with" OFF)
    if(TERVALO_WEB_BENCH)
        qt_add_executable(baseline bench/baseline.cpp)
        target_link_libraries(baseline PRIVATE Qt6::Widgets)
        tervalo_web_program(baseline)
    endif()
elseif(BUILD_TESTING AND WIN32)
    qt_add_executable(baseline WIN32 bench/baseline.cpp)
    target_link_libraries(baseline PRIVATE Qt6::Widgets)
    qt_import_plugins(baseline INCLUDE_BY_TYPE imageformats Qt::QJpegPlugin)
elseif(BUILD_TESTING)
    add_subdirectory(bench)
endif()
