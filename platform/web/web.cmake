# The browser build (scripts/web.sh, under emcmake): the game on the web
# display as rizidi.js and rizidi.wasm beside the page, index.html, and
# rizidi-replay for Node. The desktop program and its display are not built.

set_target_properties(rizidi rizidi_display_sdl PROPERTIES EXCLUDE_FROM_ALL ON)

add_library(rizidi_display_web STATIC platform/web/display_web.cpp ${rizidi_sdl_sources})
target_link_libraries(rizidi_display_web PUBLIC rizidi_display_core SDL2::SDL2-static)
rizidi_warnings(rizidi_display_web)

add_executable(rizidi_web platform/web/main_web.cpp)
target_link_libraries(rizidi_web PRIVATE rizidi_display_web)
rizidi_warnings(rizidi_web)
# One thread, in the browser's own loop. Memory is fixed: the game allocates
# nothing after start. The runtime ends with the game, so that the page
# learns its exit status.
target_link_options(rizidi_web PRIVATE
  -sENVIRONMENT=web -sEXIT_RUNTIME=1 -sINITIAL_MEMORY=33554432 -sFILESYSTEM=0)
set_target_properties(rizidi_web PROPERTIES OUTPUT_NAME rizidi)
configure_file(platform/web/index.html index.html COPYONLY)
configure_file(packaging/icons/rizidi-32.png rizidi-32.png COPYONLY)

# Emscripten 3.1.6 finds its JavaScript optimiser's parser, acorn, among
# Debian's Node modules only when told where they are.
set_property(TARGET rizidi_web rizidi-replay PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")

# The replay tool under Node, on the real file system. Its .wasm is read and
# compiled at once, not fetched: Node 20 has a fetch that takes no file paths.
target_link_options(rizidi-replay PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
  -sWASM_ASYNC_COMPILATION=0)
