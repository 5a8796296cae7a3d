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
install(FILES ${CMAKE_CURRENT_LIST_DIR}/NOTICES.txt DESTINATION .)
