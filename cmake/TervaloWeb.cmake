# tervalo_web_program(TARGET): a program for the page, started by the name
# the page calls, and linked as small as it goes, as every first visit
# downloads it.
# Its memory may grow to 1 GiB, not Qt's 4: the window's pictures at the
# browser's largest zoom on a 2.5x screen take about 600 MiB (Qt keeps them
# at the screen's pixels), and iOS's Safari is reported to refuse a program
# that asks for a large maximum.
# Nothing in its glue is made from a string at run time (embind's invokers
# are generic instead), so that it runs under a Content Security Policy that
# allows no eval.
# The glue, which a plain server sends as it is, is then compressed and its
# local names shortened by Debian's terser: half its size.
function(tervalo_web_program target)
    find_program(TERSER terser REQUIRED)
    set_target_properties(${target} PROPERTIES QT_WASM_EXPORT_NAME createQtAppInstance
                                               QT_WASM_MAXIMUM_MEMORY 1GB)
    target_link_options(${target} PRIVATE -Oz -sDYNAMIC_EXECUTION=0)
    add_custom_command(TARGET ${target} POST_BUILD
                       COMMAND ${TERSER} $<TARGET_FILE:${target}> --compress --mangle -o $<TARGET_FILE:${target}>.small
                       COMMAND ${CMAKE_COMMAND} -E rename $<TARGET_FILE:${target}>.small $<TARGET_FILE:${target}>
                       VERBATIM)
endfunction()
