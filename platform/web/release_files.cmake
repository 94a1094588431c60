# Writes the page and its service worker once the program is built, and
# page-files.txt, the list of the page's files. Every file the page names is
# named after its content (rizidi.DIGEST.js, the wasm, the page's script and
# style, the manifest and the icon likewise), so that a page can only ever
# get the files of its own release, from any static server or from a cache
# alike; and the worker lists each file with its SHA-256 and is named after
# the version and a digest of the whole, page included, so that it changes
# whenever any file does. A copy named after an earlier content is removed.
#   cmake -DWEB_DIR=DIR -DVERSION=V -DPAGE_TEMPLATE=FILE -DPAGE_SCRIPT=FILE -DSTYLE_SHEET=FILE
#         -DWORKER_TEMPLATE=FILE -P release_files.cmake
foreach(setting IN ITEMS WEB_DIR VERSION PAGE_TEMPLATE PAGE_SCRIPT STYLE_SHEET WORKER_TEMPLATE)
  if(NOT DEFINED ${setting})
    message(FATAL_ERROR "release_files.cmake: -D${setting}=... is missing")
  endif()
endforeach()

cmake_policy(SET CMP0057 NEW)

# The digest in a file's name: 16 hexadecimal digits of its SHA-256.
set(digest_length 16)
set(named_files "")
set(listing "")

# content_named(VARIABLE FILE STEM EXTENSION): copies FILE to
# WEB_DIR/STEM.DIGEST.EXTENSION and sets VARIABLE to that name.
function(content_named variable file stem extension)
  file(SHA256 "${file}" digest)
  string(SUBSTRING "${digest}" 0 ${digest_length} short)
  set(name "${stem}.${short}.${extension}")
  configure_file("${file}" "${WEB_DIR}/${name}" COPYONLY)
  set(${variable} "${name}" PARENT_SCOPE)
  set(named_files ${named_files} "${name}" PARENT_SCOPE)
  set(listing "${listing},\n  \"${name}\": \"${digest}\"" PARENT_SCOPE)
endfunction()

foreach(file IN ITEMS rizidi.js rizidi.wasm rizidi.webmanifest rizidi-32.png)
  if(NOT EXISTS "${WEB_DIR}/${file}")
    message(FATAL_ERROR "release_files.cmake: ${WEB_DIR}/${file} is missing")
  endif()
endforeach()
content_named(RIZIDI_PROGRAM_SCRIPT "${WEB_DIR}/rizidi.js" rizidi js)
content_named(RIZIDI_PROGRAM_WASM "${WEB_DIR}/rizidi.wasm" rizidi wasm)
content_named(RIZIDI_MANIFEST "${WEB_DIR}/rizidi.webmanifest" rizidi webmanifest)
content_named(RIZIDI_ICON "${WEB_DIR}/rizidi-32.png" rizidi-32 png)
content_named(RIZIDI_STYLE "${STYLE_SHEET}" rizidi css)
content_named(RIZIDI_PAGE_SCRIPT "${PAGE_SCRIPT}" rizidi-page js)

# The manifest's other icons keep their names: only the manifest names them.
set(other_files rizidi-192.png rizidi-512.png rizidi-maskable-512.png)
foreach(file IN LISTS other_files)
  if(NOT EXISTS "${WEB_DIR}/${file}")
    message(FATAL_ERROR "release_files.cmake: ${WEB_DIR}/${file} is missing")
  endif()
  file(SHA256 "${WEB_DIR}/${file}" digest)
  string(APPEND listing ",\n  \"${file}\": \"${digest}\"")
endforeach()

configure_file("${PAGE_TEMPLATE}" "${WEB_DIR}/index.html" @ONLY)
file(SHA256 "${WEB_DIR}/index.html" digest_page)
# The page is asked for as the folder it lies in.
set(listing "  \"./\": \"${digest_page}\"${listing}")
string(SHA256 release_id "${listing}")
string(SUBSTRING "${release_id}" 0 12 release_id)
set(RIZIDI_RELEASE "rizidi-${VERSION}-${release_id}")
set(RIZIDI_RELEASE_FILES "{\n${listing}\n}")
configure_file("${WORKER_TEMPLATE}" "${WEB_DIR}/service-worker.js" @ONLY)

# Copies named after an earlier build's content are not this release's.
file(GLOB earlier RELATIVE "${WEB_DIR}" "${WEB_DIR}/*.*.*")
foreach(file IN LISTS earlier)
  if(file MATCHES "^rizidi(-32|-page)?\\.[0-9a-f]+\\.(js|wasm|webmanifest|png|css)$" AND NOT file IN_LIST named_files)
    file(REMOVE "${WEB_DIR}/${file}")
  endif()
endforeach()

# The page's files, which a site serves: those the worker keeps, and itself.
set(page_files index.html service-worker.js ${named_files} ${other_files})
list(SORT page_files)
list(JOIN page_files "\n" page_listing)
file(WRITE "${WEB_DIR}/page-files.txt" "${page_listing}\n")
