# Writes the page and its service worker once the program is built, and
# page-files.txt, the list of the page's files. Every
# file of a release is asked for under the release's name (rizidi.js?release=
# ID, the wasm, the manifest and the icon likewise), ID a digest of them all,
# so that a page can only ever get the files of its own release, from the
# network or from a cache alike; and the worker lists each file with its
# SHA-256 and is named after the version and a digest of the whole, page
# included, so that it changes whenever any file does.
#   cmake -DWEB_DIR=DIR -DVERSION=V -DPAGE_TEMPLATE=FILE -DWORKER_TEMPLATE=FILE -P release_files.cmake
foreach(setting IN ITEMS WEB_DIR VERSION PAGE_TEMPLATE WORKER_TEMPLATE)
  if(NOT DEFINED ${setting})
    message(FATAL_ERROR "release_files.cmake: -D${setting}=... is missing")
  endif()
endforeach()

set(program_files rizidi.js rizidi.wasm rizidi.webmanifest rizidi-32.png)
set(other_files rizidi-192.png rizidi-512.png rizidi-maskable-512.png)
set(program_digests "")
foreach(file IN LISTS program_files other_files)
  if(NOT EXISTS "${WEB_DIR}/${file}")
    message(FATAL_ERROR "release_files.cmake: ${WEB_DIR}/${file} is missing")
  endif()
  file(SHA256 "${WEB_DIR}/${file}" digest_${file})
  string(APPEND program_digests "${digest_${file}}")
endforeach()
string(SHA256 program_id "${program_digests}")
string(SUBSTRING "${program_id}" 0 12 RIZIDI_PROGRAM)
configure_file("${PAGE_TEMPLATE}" "${WEB_DIR}/index.html" @ONLY)
file(SHA256 "${WEB_DIR}/index.html" digest_page)

# The page is asked for as the folder it lies in.
set(listing "  \"./\": \"${digest_page}\"")
foreach(file IN LISTS program_files)
  string(APPEND listing ",\n  \"${file}?release=${RIZIDI_PROGRAM}\": \"${digest_${file}}\"")
endforeach()
foreach(file IN LISTS other_files)
  string(APPEND listing ",\n  \"${file}\": \"${digest_${file}}\"")
endforeach()
string(SHA256 release_id "${digest_page}${program_digests}")
string(SUBSTRING "${release_id}" 0 12 release_id)
set(RIZIDI_RELEASE "rizidi-${VERSION}-${release_id}")
set(RIZIDI_RELEASE_FILES "{\n${listing}\n}")
configure_file("${WORKER_TEMPLATE}" "${WEB_DIR}/service-worker.js" @ONLY)

# The page's files, which a site serves: those the worker keeps, and itself.
list(SORT program_files)
set(page_files index.html service-worker.js ${program_files} ${other_files})
list(SORT page_files)
list(JOIN page_files "\n" page_listing)
file(WRITE "${WEB_DIR}/page-files.txt" "${page_listing}\n")
