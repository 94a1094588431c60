# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix).
# The posix flavour of the compiler, as the game's threads, mutexes and
# condition variables are the C++ standard library's.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(rizidi_mingw_target x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${rizidi_mingw_target}-gcc-posix)
set(CMAKE_CXX_COMPILER ${rizidi_mingw_target}-g++-posix)
set(CMAKE_RC_COMPILER ${rizidi_mingw_target}-windres)

# Headers and libraries come from the target's own tree, programs from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${rizidi_mingw_target})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
