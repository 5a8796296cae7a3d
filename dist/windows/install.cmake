# What a Windows user gets: one folder that runs as it is, laid out by
# cmake --install and packed by CPack as a zip and as an NSIS installer.
#
#   tervalo.exe                 the program, with its manifest
#   *.dll                       Qt and the MinGW runtime, as the imports ask
#   platforms/ styles/ imageformats/   the Qt plug-ins it loads at run time
#   fonts/                      TeX Gyre Adventor, for PCs without Century Gothic

install(TARGETS tervalo RUNTIME DESTINATION .)

# Plug-ins are not imported, Qt loads them by name: the platform, the native
# look, and the JPEG reader for the house.
set(plugins)
foreach(plugin IN ITEMS QWindowsIntegrationPlugin QWindowsVistaStylePlugin QJpegPlugin)
    get_target_property(file Qt6::${plugin} IMPORTED_LOCATION_RELEASE)
    get_filename_component(folder "${file}" DIRECTORY)
    get_filename_component(folder "${folder}" NAME)
    install(FILES "${file}" DESTINATION ${folder})
    get_filename_component(name "${file}" NAME)
    list(APPEND plugins "${folder}/${name}")
endforeach()

# Every DLL the program and its plug-ins import, found by walking their
# import tables (and theirs in turn) with objdump; what Qt's and the
# compiler's folders do not hold is Windows' own. Stripped: the compiler's
# DLLs come with their symbols.
get_target_property(qt_core Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(qt_bin "${qt_core}" DIRECTORY)
set(search_dirs "${qt_bin}")
foreach(dll IN ITEMS libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(found "${found}" DIRECTORY)
    get_filename_component(found "${found}" REALPATH)
    list(APPEND search_dirs "${found}")
endforeach()
install(CODE "
    set(program $<TARGET_FILE_NAME:tervalo>)
    set(plugins ${plugins})
    set(search_dirs ${search_dirs})
    set(objdump ${CMAKE_OBJDUMP})
    set(strip ${CMAKE_STRIP})
")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/deploy-dlls.cmake)

# The substitute for Century Gothic, from Debian's fonts-texgyre, with its licence.
set(texgyre /usr/share/texmf)
install(FILES
    ${texgyre}/fonts/opentype/public/tex-gyre/texgyreadventor-bold.otf
    ${texgyre}/fonts/opentype/public/tex-gyre/texgyreadventor-bolditalic.otf
    ${texgyre}/doc/fonts/tex-gyre/GUST-FONT-LICENSE.txt
    ${texgyre}/doc/fonts/tex-gyre/README-TeX-Gyre-Adventor.txt
    ${texgyre}/doc/fonts/tex-gyre/MANIFEST-TeX-Gyre-Adventor.txt
    DESTINATION fonts)

# The installer: per machine into Program Files, a Start-menu entry, an
# entry in the list of installed programs, an uninstaller.
set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Tervalo)
set(CPACK_PACKAGE_EXECUTABLES tervalo Tervalo)
set(CPACK_NSIS_DISPLAY_NAME Tervalo)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Tervalo)
set(CPACK_NSIS_PACKAGE_NAME Tervalo)
set(CPACK_NSIS_INSTALLED_ICON_NAME tervalo.exe)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
# A 64-bit installer for a 64-bit program.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
