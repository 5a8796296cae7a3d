# The C++ files' layout as targets: `format` lays them out as .clang-format
# says, `format-check` fails where one is not (tests/format.sh, which the
# tests run too).
add_custom_target(format COMMAND sh ${PROJECT_SOURCE_DIR}/tests/format.sh --fix VERBATIM)
add_custom_target(format-check COMMAND sh ${PROJECT_SOURCE_DIR}/tests/format.sh VERBATIM)
