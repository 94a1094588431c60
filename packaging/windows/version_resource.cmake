# The Windows programs' version resource, which Windows shows in a program's
# properties: the version of cmake/release_info.cmake and the copyright line
# of LICENSE, compiled into each program by MinGW's windres.
enable_language(RC)

file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE rizidi_copyright REGEX "^Copyright " LIMIT_COUNT 1)
if(rizidi_copyright STREQUAL "")
  message(FATAL_ERROR "LICENSE has no line 'Copyright ...' for the Windows programs' version resource")
endif()
# A resource script doubles the quotes inside a string.
string(REPLACE "\"" "\"\"" rizidi_rc_copyright "${rizidi_copyright}")
# Four numbers: the version's three and a build number, always 0.
string(REPLACE "." "," rizidi_rc_version "${RIZIDI_VERSION},0")

foreach(program IN ITEMS rizidi rizidi-replay)
  set(rizidi_rc_program ${program})
  configure_file(${CMAKE_CURRENT_LIST_DIR}/version.rc.in ${CMAKE_BINARY_DIR}/${program}_version.rc @ONLY)
  target_sources(${program} PRIVATE ${CMAKE_BINARY_DIR}/${program}_version.rc)
endforeach()
