# Linux, the native build, where everything is built, tested and measured:
#   the desktop game (desktop.cmake) and rizidi-replay;
#   RIZIDI_BUILD_TESTS (on): the unit tests, the golden replays, the replay
#     tool's command line (tests/), the package's tests (packaging/) and, with
#     RIZIDI_BUILD_WINDOW_TESTS (on where X11's development files are), the
#     real-window tests under Xvfb and the pad tests' twin (tests/window/,
#     tests/pads/) and the tools of the tests on GNOME's, KDE's and Weston's
#     compositors (tests/desktops/); those, the tests on sway, under Wine and
#     in the browsers run from scripts of their own;
#   RIZIDI_BUILD_BENCHMARKS (on): the benchmarks and the programs that
#     measure the game from outside (bench/, tools/measure/);
#   the install rules and the Debian package (packaging/).
include(${CMAKE_CURRENT_LIST_DIR}/desktop.cmake)

option(RIZIDI_BUILD_TESTS "Build the test suite" ON)
option(RIZIDI_BUILD_BENCHMARKS "Build the benchmarks" ON)
find_package(X11)
option(RIZIDI_BUILD_WINDOW_TESTS "Build the real-window tests, which need X11 (Debian: libx11-dev)" ${X11_FOUND})

if(RIZIDI_BUILD_TESTS)
  enable_testing()
  add_subdirectory(tests)
  if(RIZIDI_BUILD_WINDOW_TESTS)
    add_subdirectory(tests/window)
    add_subdirectory(tests/pads)
    add_subdirectory(tests/desktops)
  else()
    message(STATUS "The real-window tests are left out: RIZIDI_BUILD_WINDOW_TESTS is off (X11 found: ${X11_FOUND})")
  endif()
endif()

if(RIZIDI_BUILD_BENCHMARKS)
  add_subdirectory(bench)
  add_subdirectory(tools/measure)
endif()

add_subdirectory(packaging)
