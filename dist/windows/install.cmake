# What a Windows user gets: one program that runs wherever it is put, with
# the licence and the notices of what it contains. cmake --install lays them
# out; scripts/windows/build.sh zips them and msi.sh makes the MSI from the
# same three files.
#
#   tervalo.exe     the program: Qt, its plug-ins, the runtime and the font inside
#   LICENSE.txt     the GNU GPL, version 3, under which Tervalo is passed on
#   NOTICES.txt     what tervalo.exe contains beside Tervalo's own code, and
#                   where the source of each part is

install(TARGETS tervalo RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
# The notices, then the licence texts of Qt 6.8.2's newer libraries (the
# page's notices end with the same) and of its JPEG library.
set(notices ${CMAKE_CURRENT_LIST_DIR}/NOTICES.txt ${CMAKE_CURRENT_LIST_DIR}/../web/NOTICES.licences.txt
    ${CMAKE_CURRENT_LIST_DIR}/NOTICES.libjpeg.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${notices})
set(whole)
foreach(part IN LISTS notices)
    file(READ ${part} text)
    string(APPEND whole "${text}\n")
endforeach()
file(WRITE ${PROJECT_BINARY_DIR}/NOTICES.txt "${whole}")
install(FILES ${PROJECT_BINARY_DIR}/NOTICES.txt DESTINATION .)
