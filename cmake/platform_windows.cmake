# Windows, cross-compiled with MinGW-w64 (scripts/windows.sh, which zips the
# programs): the desktop game (desktop.cmake), which declares itself aware of
# the display's scale in a manifest of its own, and rizidi-replay, each with a
# version resource; and the pad tests' twin (tests/pads/). None of it runs
# here: the checks run the programs under Wine (tests/windows/run.sh), so no
# tests are built; a player needs nothing but the zip, so there are no install
# rules.
if(RIZIDI_BUILD_TESTS OR RIZIDI_BUILD_BENCHMARKS)
  message(FATAL_ERROR "The Windows build makes no tests or benchmarks: its checks run the programs under Wine \
(scripts/ci_windows.sh)")
endif()

# The C and C++ runtimes and SDL linked in: no DLL to lose or to mix up; for
# rizidi-replay, made before, and every program from here on.
target_link_options(rizidi-replay PRIVATE -static)
add_link_options(-static)

include(${CMAKE_CURRENT_LIST_DIR}/desktop.cmake)

enable_language(RC)
target_sources(rizidi PRIVATE packaging/windows/dpi_awareness.rc)
include(${PROJECT_SOURCE_DIR}/packaging/windows/version_resource.cmake)

add_subdirectory(tests/pads)
