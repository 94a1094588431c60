# Optimised Linux builds are hardened as Debian builds its own packages
# (dpkg-buildflags): checked buffer and string calls of the C library, a
# canary in every function with a local array or a local whose address is
# taken, probes that keep a large stack allocation from jumping over the
# guard page, control-flow protection, a position-independent executable,
# and relocations made read-only and resolved before the program starts.
#
# Only optimised builds, since _FORTIFY_SOURCE needs the optimiser; the debug
# and sanitizer builds keep their own flags. Only Linux ELF targets: these
# flags mean nothing to the Windows and browser builds. A flag the compiler or
# linker does not take (-fcf-protection off x86, say) is left out.
option(RIZIDI_HARDENING "Harden optimised Linux builds the way Debian builds its packages" ON)

# A generator expression true for a hardened build, for the package test.
set(rizidi_hardened 0)

if(RIZIDI_HARDENING AND CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
  include(CheckCXXCompilerFlag)
  include(CheckCXXSourceCompiles)
  include(CheckLinkerFlag)

  set(rizidi_optimised_configs "Release,RelWithDebInfo,MinSizeRel")
  set(rizidi_hardening_compile_options)
  set(rizidi_hardening_link_options)

  # Some compilers already fortify at a level of their own when optimising;
  # that level is kept rather than redefined, which would warn.
  set(CMAKE_REQUIRED_FLAGS -O2)
  check_cxx_source_compiles(
    "#include <cstdio>
     #ifdef _FORTIFY_SOURCE
     #error the compiler fortifies already
     #endif
     int main() { return 0; }"
    rizidi_fortify_needs_defining)
  unset(CMAKE_REQUIRED_FLAGS)
  if(rizidi_fortify_needs_defining)
    list(APPEND rizidi_hardening_compile_options -D_FORTIFY_SOURCE=2)
  endif()

  # Code generation flags go to the link too: with link-time optimisation the
  # code is generated there.
  foreach(flag IN ITEMS -fstack-protector-strong -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "rizidi_has${flag}" result)
    check_cxx_compiler_flag(${flag} ${result})
    if(${result})
      list(APPEND rizidi_hardening_compile_options ${flag})
      list(APPEND rizidi_hardening_link_options ${flag})
    endif()
  endforeach()

  # Every library of ours is static and linked into an executable, so all of
  # it is built as code for a position-independent executable.
  check_cxx_compiler_flag(-fPIE rizidi_has_fpie)
  check_linker_flag(CXX -pie rizidi_has_pie)
  if(rizidi_has_fpie AND rizidi_has_pie)
    list(APPEND rizidi_hardening_compile_options -fPIE)
    list(APPEND rizidi_hardening_link_options -pie)
  endif()

  foreach(flag IN ITEMS "LINKER:-z,relro" "LINKER:-z,now")
    string(MAKE_C_IDENTIFIER "rizidi_has_${flag}" result)
    check_linker_flag(CXX ${flag} ${result})
    if(${result})
      list(APPEND rizidi_hardening_link_options ${flag})
    endif()
  endforeach()

  set(rizidi_hardened "$<CONFIG:${rizidi_optimised_configs}>")
  foreach(option IN LISTS rizidi_hardening_compile_options)
    add_compile_options($<$<CONFIG:${rizidi_optimised_configs}>:${option}>)
  endforeach()
  foreach(option IN LISTS rizidi_hardening_link_options)
    add_link_options($<$<CONFIG:${rizidi_optimised_configs}>:${option}>)
  endforeach()
  list(JOIN rizidi_hardening_compile_options " " compile_summary)
  list(JOIN rizidi_hardening_link_options " " link_summary)
  message(STATUS "Hardening optimised builds: compiling with ${compile_summary}, linking with ${link_summary}")
endif()
