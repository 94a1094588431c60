# Optimised builds give the same programs from the same source wherever and
# whenever they are built, so that anyone can rebuild a release and compare
# (scripts/release.sh). Two things would differ: the paths of the source and
# build trees, which __FILE__ writes into the programs (the error report
# names its source file), and the time stamp MinGW's linker puts in every
# Windows program. Debug builds keep their paths, for the debugger to find
# the sources by. The times, owners and order of the files in the packages
# are the packaging's concern.
option(RIZIDI_REPRODUCIBLE "Map build paths out of optimised builds and drop link time stamps" ON)

if(RIZIDI_REPRODUCIBLE)
  set(rizidi_reproducible_configs "Release,MinSizeRel")
  # The build tree is mapped after the source tree, as it may lie inside it
  # and the compilers try the last mapping first.
  foreach(mapping IN ITEMS "${CMAKE_SOURCE_DIR}=." "${CMAKE_BINARY_DIR}=build")
    string(REGEX REPLACE "=[^=]*$" "" tree "${mapping}")
    if(tree MATCHES "=")
      message(WARNING "rizidi: the path '${tree}' holds '=', which -ffile-prefix-map cannot map: \
the programs built here name it and differ from those built elsewhere")
    else()
      add_compile_options("$<$<AND:$<CONFIG:${rizidi_reproducible_configs}>,$<COMPILE_LANGUAGE:C,CXX>>:-ffile-prefix-map=${mapping}>")
    endif()
  endforeach()
  if(MINGW)
    add_link_options(LINKER:--no-insert-timestamp)
  endif()
endif()
