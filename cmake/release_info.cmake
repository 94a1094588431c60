# The one source of the version and the release date: the version is the
# project's (project() in CMakeLists.txt), and CHANGELOG.md gives the date of
# each release and what it brought. Whatever names the version or the date
# (the man pages, the AppStream metadata, the Debian changelog, the Windows
# version resource, the web page's manifest) takes them from the variables
# this file sets, through configure_file, and is never edited by hand.
#
# Included from CMakeLists.txt it sets
#   RIZIDI_VERSION          the version, as 1.2.3
#   RIZIDI_RELEASE_DATE     its release date, as YYYY-MM-DD
#   rizidi_releases         every version in the changelog, newest first,
#                           for rizidi_debian_changelog and
#                           rizidi_metainfo_releases
# and stops the configure when the changelog breaks its rules or its newest
# entry is not for the version.
#
# Run as a script it prints what scripts/release.sh and the tests ask:
#   cmake [-DRIZIDI_CHANGELOG=FILE] [-DRIZIDI_VERSION=V] [-DRIZIDI_PRINT=WHAT] -P cmake/release_info.cmake
# WHAT is `release` (the default: "VERSION DATE"), `debian-changelog` (with
# -DRIZIDI_PACKAGE_MAINTAINER="Name <address>") or `metainfo-releases`.
# FILE defaults to CHANGELOG.md, V to the version in CMakeLists.txt.

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()

# Each line of the Debian changelog is at most 80 characters long, and its
# items are indented by two more than the changelog's.
set(rizidi_changelog_line_limit 78)
set(rizidi_release_heading_pattern "^## ([0-9]+\\.[0-9]+\\.[0-9]+) - ([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")

function(rizidi_days_in_month out year month)
  set(days 31 28 31 30 31 30 31 31 30 31 30 31)
  math(EXPR index "${month} - 1")
  list(GET days ${index} count)
  math(EXPR by_4 "${year} % 4")
  math(EXPR by_100 "${year} % 100")
  math(EXPR by_400 "${year} % 400")
  if(month EQUAL 2 AND by_4 EQUAL 0 AND (NOT by_100 EQUAL 0 OR by_400 EQUAL 0))
    set(count 29)
  endif()
  set(${out} ${count} PARENT_SCOPE)
endfunction()

# rizidi_read_changelog(FILE): reads FILE into rizidi_releases and, for each
# version V in it, rizidi_release_date_V and rizidi_release_items_V (its
# lines as written), in the caller's scope. Any line that breaks the rules
# stops with an error naming it.
function(rizidi_read_changelog changelog)
  get_filename_component(name "${changelog}" NAME)
  if(NOT EXISTS "${changelog}")
    message(FATAL_ERROR "${name}: no such file: ${changelog}")
  endif()
  # Read line by line rather than as a CMake list, which would split the
  # text at its semicolons and join lines at an unmatched bracket.
  file(READ "${changelog}" text)
  set(releases)
  set(version "")
  set(newer_date "")
  set(number 0)
  while(NOT text STREQUAL "")
    string(FIND "${text}" "\n" end)
    if(end EQUAL -1)
      set(line "${text}")
      set(text "")
    else()
      string(SUBSTRING "${text}" 0 ${end} line)
      math(EXPR end "${end} + 1")
      string(SUBSTRING "${text}" ${end} -1 text)
    endif()
    math(EXPR number "${number} + 1")
    set(where "${name}:${number}:")

    if(line MATCHES "^## ")
      if(NOT line MATCHES "${rizidi_release_heading_pattern}")
        message(FATAL_ERROR "${where} a release's heading reads '## VERSION - YYYY-MM-DD', not '${line}'")
      endif()
      if(NOT version STREQUAL "" AND rizidi_release_items_${version} STREQUAL "")
        message(FATAL_ERROR "${where} the release ${version} above has no items")
      endif()
      set(version ${CMAKE_MATCH_1})
      set(year ${CMAKE_MATCH_2})
      set(month ${CMAKE_MATCH_3})
      set(day ${CMAKE_MATCH_4})
      set(date "${year}-${month}-${day}")
      if(month LESS 1 OR month GREATER 12)
        message(FATAL_ERROR "${where} ${date} has no month ${month}")
      endif()
      rizidi_days_in_month(days ${year} ${month})
      if(day LESS 1 OR day GREATER days)
        message(FATAL_ERROR "${where} ${date} is not a day: the month has ${days}")
      endif()
      if(version IN_LIST releases)
        message(FATAL_ERROR "${where} a second entry for the release ${version}")
      endif()
      if(NOT newer_date STREQUAL "" AND date STRGREATER newer_date)
        message(FATAL_ERROR "${where} the release ${version} of ${date} is dated after the release above it, of ${newer_date}")
      endif()
      set(newer_date ${date})
      list(APPEND releases ${version})
      set(rizidi_release_date_${version} ${date} PARENT_SCOPE)
      set(rizidi_release_items_${version} "")
      continue()
    endif()

    if(version STREQUAL "")
      # The title and the words on how to write an entry, above the first.
      continue()
    endif()
    if(line STREQUAL "")
      continue()
    endif()
    string(LENGTH "${line}" length)
    if(length GREATER rizidi_changelog_line_limit)
      message(FATAL_ERROR "${where} ${length} characters, more than the ${rizidi_changelog_line_limit} a line may have")
    endif()
    if(NOT line MATCHES "^- .*[^ ]$" AND
       NOT (line MATCHES "^  .*[^ ]$" AND NOT rizidi_release_items_${version} STREQUAL ""))
      message(FATAL_ERROR "${where} in a release, each line is an item '- ...', \
its continuation indented by two spaces, or blank, not '${line}'")
    endif()
    string(APPEND rizidi_release_items_${version} "${line}\n")
    set(rizidi_release_items_${version} "${rizidi_release_items_${version}}" PARENT_SCOPE)
  endwhile()
  if(NOT releases)
    message(FATAL_ERROR "${name}: no release in it: an entry starts with '## VERSION - YYYY-MM-DD'")
  endif()
  if(rizidi_release_items_${version} STREQUAL "")
    message(FATAL_ERROR "${name}: the release ${version} at its end has no items")
  endif()
  set(rizidi_releases ${releases} PARENT_SCOPE)
endfunction()

# rizidi_release_info(CHANGELOG VERSION): rizidi_read_changelog, then the
# check that the newest entry is for VERSION, which sets RIZIDI_VERSION and
# RIZIDI_RELEASE_DATE.
macro(rizidi_release_info changelog version)
  rizidi_read_changelog("${changelog}")
  list(GET rizidi_releases 0 rizidi_newest_release)
  if(NOT rizidi_newest_release STREQUAL "${version}")
    get_filename_component(rizidi_changelog_name "${changelog}" NAME)
    if("${version}" IN_LIST rizidi_releases)
      message(FATAL_ERROR "${rizidi_changelog_name}: the newest entry is for ${rizidi_newest_release}, \
not for the version ${version}, whose entry must come first")
    endif()
    message(FATAL_ERROR "${rizidi_changelog_name} has no entry for the version ${version}: \
add '## ${version} - YYYY-MM-DD' with its items at the top")
  endif()
  set(RIZIDI_VERSION "${version}")
  set(RIZIDI_RELEASE_DATE "${rizidi_release_date_${version}}")
endmacro()

# rizidi_debian_date(OUT YYYY-MM-DD): the date as the Debian changelog writes
# it, as at midnight UTC, with its day of the week (Sakamoto's method).
function(rizidi_debian_date out date)
  string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" ignored "${date}")
  set(year ${CMAKE_MATCH_1})
  math(EXPR month "1${CMAKE_MATCH_2} - 100")
  math(EXPR day "1${CMAKE_MATCH_3} - 100")
  set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  set(weekdays Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  math(EXPR index "${month} - 1")
  list(GET month_offsets ${index} offset)
  list(GET months ${index} month_name)
  set(y ${year})
  if(month LESS 3)
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
  list(GET weekdays ${weekday} weekday_name)
  set(${out} "${weekday_name}, ${CMAKE_MATCH_3} ${month_name} ${year} 00:00:00 +0000" PARENT_SCOPE)
endfunction()

# rizidi_debian_changelog(OUT MAINTAINER): the Debian changelog, an entry for
# each release, each as packaging/changelog.in lays it out, signed by
# MAINTAINER.
function(rizidi_debian_changelog out maintainer)
  file(READ "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../packaging/changelog.in" template)
  set(changelog "")
  foreach(version IN LISTS rizidi_releases)
    set(rizidi_entry_version ${version})
    rizidi_debian_date(rizidi_entry_date ${rizidi_release_date_${version}})
    # Each line of the items after a line break: continuations indented two
    # more, then the items' dashes made Debian's stars.
    set(items "\n${rizidi_release_items_${version}}")
    string(REPLACE "\n  " "\n    " items "${items}")
    string(REPLACE "\n- " "\n  * " items "${items}")
    string(REGEX REPLACE "^\n(.*)\n$" "\\1" rizidi_entry_items "${items}")
    set(RIZIDI_PACKAGE_MAINTAINER "${maintainer}")
    string(CONFIGURE "${template}" entry @ONLY)
    if(changelog)
      string(APPEND changelog "\n")
    endif()
    string(APPEND changelog "${entry}")
  endforeach()
  set(${out} "${changelog}" PARENT_SCOPE)
endfunction()

# rizidi_metainfo_releases(OUT): the AppStream metadata's <release> elements,
# newest first, one a line, the lines after the first indented as the first
# is in the template.
function(rizidi_metainfo_releases out)
  set(elements)
  foreach(version IN LISTS rizidi_releases)
    list(APPEND elements "<release version=\"${version}\" date=\"${rizidi_release_date_${version}}\"/>")
  endforeach()
  list(JOIN elements "\n    " joined)
  set(${out} "${joined}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  set(rizidi_source_dir "${CMAKE_CURRENT_LIST_DIR}/..")
  if(NOT DEFINED RIZIDI_CHANGELOG)
    set(RIZIDI_CHANGELOG "${rizidi_source_dir}/CHANGELOG.md")
  endif()
  if(NOT DEFINED RIZIDI_VERSION)
    file(STRINGS "${rizidi_source_dir}/CMakeLists.txt" rizidi_project_line REGEX "^project\\(rizidi VERSION ")
    if(NOT rizidi_project_line MATCHES "^project\\(rizidi VERSION ([0-9]+\\.[0-9]+\\.[0-9]+)[ )]")
      message(FATAL_ERROR "CMakeLists.txt: no line 'project(rizidi VERSION X.Y.Z ...)' to take the version from")
    endif()
    set(RIZIDI_VERSION ${CMAKE_MATCH_1})
  endif()
  if(NOT DEFINED RIZIDI_PRINT)
    set(RIZIDI_PRINT release)
  endif()
  rizidi_release_info("${RIZIDI_CHANGELOG}" "${RIZIDI_VERSION}")
  if(RIZIDI_PRINT STREQUAL "release")
    set(rizidi_printed "${RIZIDI_VERSION} ${RIZIDI_RELEASE_DATE}\n")
  elseif(RIZIDI_PRINT STREQUAL "debian-changelog")
    rizidi_debian_changelog(rizidi_printed "${RIZIDI_PACKAGE_MAINTAINER}")
  elseif(RIZIDI_PRINT STREQUAL "metainfo-releases")
    rizidi_metainfo_releases(rizidi_printed)
    string(APPEND rizidi_printed "\n")
  else()
    message(FATAL_ERROR "release_info.cmake: RIZIDI_PRINT is release, debian-changelog or metainfo-releases, not '${RIZIDI_PRINT}'")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo_append "${rizidi_printed}")
else()
  rizidi_release_info("${CMAKE_CURRENT_LIST_DIR}/../CHANGELOG.md" "${PROJECT_VERSION}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/../CHANGELOG.md")
endif()
