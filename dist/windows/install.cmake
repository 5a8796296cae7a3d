# What a Windows user gets: one program that runs wherever it is put, with
# the licence and the notices of what it contains. cmake --install lays them
# out and CPack packs them as the zip; scripts/windows/msi.sh makes the MSI
# from the same three files.
#
#   tervalo.exe     the program: Qt, its plug-ins, the runtime and the font inside
#   LICENSE.txt     the GNU GPL, version 3, under which Tervalo is passed on
#   NOTICES.txt     what tervalo.exe contains beside Tervalo's own code, and
#                   where the source of each part is

install(TARGETS tervalo RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/NOTICES.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
# Unzipped by Windows into a folder named after the zip: no second one inside.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
