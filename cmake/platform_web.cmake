# The web, the browser build (scripts/web.sh, under emcmake): the game on the
# web display as rizidi.js and rizidi.wasm beside the page, index.html, and
# rizidi-replay for Node. No desktop program, and no tests, benchmarks or
# packages here: the browser tests run the page and the replay tool from
# scripts/ci_web.sh.
if(RIZIDI_BUILD_TESTS OR RIZIDI_BUILD_BENCHMARKS)
  message(FATAL_ERROR "The browser build makes no tests or benchmarks: its checks play the page and run the replay \
tool under Node (scripts/ci_web.sh)")
endif()

add_library(rizidi_display_web STATIC platform/web/display_web.cpp platform/web/touch_source.cpp ${rizidi_sdl_sources})
target_link_libraries(rizidi_display_web PUBLIC rizidi_display_core SDL2::SDL2-static)
rizidi_warnings(rizidi_display_web)

add_executable(rizidi_web platform/web/main_web.cpp)
target_link_libraries(rizidi_web PRIVATE rizidi_display_web)
rizidi_warnings(rizidi_web)
# One thread, in the browser's own loop. Memory is fixed: the game allocates
# nothing after start, and the canvas shows the frame straight from it; what
# SDL allocates as it starts is served by the small allocator, some 3 KB
# lighter for the page. The runtime ends with the game, so that the page
# learns its exit status.
target_link_options(rizidi_web PRIVATE
  -sENVIRONMENT=web -sEXIT_RUNTIME=1 -sINITIAL_MEMORY=33554432 -sFILESYSTEM=0 -sMALLOC=emmalloc)
# The closure compiler (scripts/web.sh installs it, and names it when it
# configures the build) makes the page's JavaScript a third smaller.
set(RIZIDI_CLOSURE_COMPILER "" CACHE FILEPATH "The closure compiler for the page's JavaScript")
set(rizidi_link_environment NODE_PATH=/usr/share/nodejs)
if(RIZIDI_CLOSURE_COMPILER)
  target_link_options(rizidi_web PRIVATE --closure 1)
  list(APPEND rizidi_link_environment EM_CLOSURE_COMPILER=${RIZIDI_CLOSURE_COMPILER})
endif()
set_target_properties(rizidi_web PROPERTIES OUTPUT_NAME rizidi)

# The page with its script and style, its manifest and icons, and the
# service worker that keeps them for offline play; the page, its script and
# the worker are written once the program and the files they name are built,
# each file the page names under a name of its content (release_files.cmake).
configure_file(platform/web/rizidi.webmanifest.in rizidi.webmanifest @ONLY)
set(rizidi_web_icons rizidi-32.png rizidi-192.png rizidi-512.png rizidi-maskable-512.png)
foreach(icon IN LISTS rizidi_web_icons)
  configure_file(packaging/icons/${icon} ${icon} COPYONLY)
endforeach()
list(TRANSFORM rizidi_web_icons PREPEND ${CMAKE_CURRENT_BINARY_DIR}/ OUTPUT_VARIABLE rizidi_web_icon_files)
add_custom_command(OUTPUT index.html service-worker.js
  COMMAND ${CMAKE_COMMAND} -DWEB_DIR=${CMAKE_CURRENT_BINARY_DIR} -DVERSION=${RIZIDI_VERSION}
          -DPAGE_TEMPLATE=${CMAKE_CURRENT_SOURCE_DIR}/platform/web/index.html
          -DPAGE_SCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/platform/web/page.js
          -DSTYLE_SHEET=${CMAKE_CURRENT_SOURCE_DIR}/platform/web/rizidi.css
          -DWORKER_TEMPLATE=${CMAKE_CURRENT_SOURCE_DIR}/platform/web/service-worker.js.in
          -P ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/release_files.cmake
  DEPENDS rizidi_web ${CMAKE_CURRENT_BINARY_DIR}/rizidi.webmanifest ${rizidi_web_icon_files}
          platform/web/index.html platform/web/page.js platform/web/rizidi.css platform/web/service-worker.js.in
          platform/web/release_files.cmake
  COMMENT "Writing the page and its service worker")
add_custom_target(rizidi_web_page ALL DEPENDS index.html service-worker.js)

# Emscripten 3.1.6 finds its JavaScript optimiser's parser, acorn, among
# Debian's Node modules only when told where they are, and the closure
# compiler where it was set up.
list(JOIN rizidi_link_environment " " rizidi_link_environment)
set_property(TARGET rizidi_web rizidi-replay PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env ${rizidi_link_environment}")

# The replay tool under Node, on the real file system. Its .wasm is read and
# compiled at once, not fetched: Node 20 has a fetch that takes no file paths.
target_link_options(rizidi-replay PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
  -sWASM_ASYNC_COMPILATION=0)
