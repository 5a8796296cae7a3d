# How everything is compiled: warnings; with TERVALO_SANITIZE, the
# sanitizers; on Debian otherwise, hardened as Debian builds its packages.

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wall -Wextra)
endif()

option(TERVALO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(TERVALO_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
elseif(NOT WIN32 AND NOT EMSCRIPTEN AND NOT DEFINED ENV{CXXFLAGS})
    # The flags that dpkg-buildflags gives with every hardening feature on
    # (stack protector, fortified functions, read-only relocations bound at
    # start). A builder's own flags win (dpkg-buildpackage gives the same ones).
    find_program(DPKG_BUILDFLAGS dpkg-buildflags)
    if(DPKG_BUILDFLAGS)
        foreach(kind IN ITEMS CPPFLAGS CXXFLAGS LDFLAGS)
            execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                                    ${DPKG_BUILDFLAGS} --get ${kind}
                            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                            OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
            separate_arguments(flags UNIX_COMMAND "${flags}")
            if(kind STREQUAL "LDFLAGS")
                add_link_options(${flags})
            else()
                add_compile_options(${flags})
            endif()
        endforeach()
    endif()
endif()

if(MINGW)
    # One file on Windows: Qt is static, and so is the compiler's runtime.
    add_link_options(-static)
endif()
