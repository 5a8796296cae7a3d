# What is installed: on Windows the zip's and the installer's files
# (dist/windows/install.cmake); elsewhere the layout that Debian's package
# (debian/) takes as it is.
if(WIN32)
    include(${PROJECT_SOURCE_DIR}/dist/windows/install.cmake)
    return()
endif()
include(GNUInstallDirs)
install(TARGETS tervalo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES dist/linux/org.tervalo.Tervalo.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES dist/linux/org.tervalo.Tervalo.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The manual page and the changelog as Debian keeps them: gzip at its best,
# with no name or time stamp inside.
foreach(page IN ITEMS dist/linux/tervalo.1 debian/changelog)
    get_filename_component(name ${page} NAME)
    add_custom_command(OUTPUT ${name}.gz
        COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/${page} > ${name}.gz
        DEPENDS ${page})
endforeach()
add_custom_target(compressed_docs ALL DEPENDS tervalo.1.gz changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/tervalo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
