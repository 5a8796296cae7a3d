# The program's own settings by platform: its image plug-ins, on the web how
# it is linked, on Windows its resources (the manifest, also read by a test
# on every platform, and the version information).
set(TERVALO_MANIFEST ${PROJECT_BINARY_DIR}/tervalo.exe.manifest)
configure_file(dist/windows/tervalo.exe.manifest.in ${TERVALO_MANIFEST} @ONLY)
configure_file(dist/windows/tervalo.rc.in ${PROJECT_BINARY_DIR}/tervalo.rc @ONLY)
if(WIN32)
    # Of the image plug-ins linked in, only the JPEG reader is needed (for
    # the house; PNG is Qt's own).
    qt_import_plugins(tervalo INCLUDE_BY_TYPE imageformats Qt::QJpegPlugin)
    # A windowed program with its manifest (no elevation, themed controls,
    # system DPI awareness, the Windows versions it was made for) and its
    # version information.
    target_sources(tervalo PRIVATE ${PROJECT_BINARY_DIR}/tervalo.rc)
    set_target_properties(tervalo PROPERTIES WIN32_EXECUTABLE ON)
    if(MSVC)
        # The manifest comes from tervalo.rc; the linker must not add one of its own.
        target_link_options(tervalo PRIVATE /MANIFEST:NO)
    endif()
elseif(EMSCRIPTEN)
    # None: the page decodes the pictures.
    qt_import_plugins(tervalo EXCLUDE_BY_TYPE imageformats)
    tervalo_web_program(tervalo)
endif()
