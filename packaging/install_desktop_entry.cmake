# Run at install time, by `cmake --install` and by cpack: the desktop entry
# starts the game by the path it is installed at, which is known only now
# (cpack installs to /usr, `cmake --install --prefix DIR` to DIR).
# Set before it: rizidi_desktop_template, rizidi_desktop_file (where to write
# the entry), rizidi_games_dir and rizidi_applications_dir (each relative to
# the prefix, or absolute).
foreach(dir IN ITEMS rizidi_games_dir rizidi_applications_dir)
  if(NOT IS_ABSOLUTE "${${dir}}")
    set(${dir} "${CMAKE_INSTALL_PREFIX}/${${dir}}")
  endif()
endforeach()
set(game "${rizidi_games_dir}/rizidi")

if(game MATCHES "[\t\r\n]")
  message(FATAL_ERROR "rizidi: the game's install path '${game}' holds a tab or a line break, which a desktop entry cannot start")
endif()
# A plain path goes as it is. Any other is quoted, its " ` $ and \ escaped;
# then, as everywhere in a desktop entry, \ is doubled, and % is doubled as it
# would start a field code.
if(game MATCHES "^[A-Za-z0-9/._+-]+$")
  set(rizidi_desktop_exec "${game}")
else()
  string(REGEX REPLACE "([\"`$\\])" "\\\\\\1" quoted "${game}")
  set(rizidi_desktop_exec "\"${quoted}\"")
  string(REPLACE "\\" "\\\\" rizidi_desktop_exec "${rizidi_desktop_exec}")
  string(REPLACE "%" "%%" rizidi_desktop_exec "${rizidi_desktop_exec}")
endif()

configure_file("${rizidi_desktop_template}" "${rizidi_desktop_file}" @ONLY)
file(INSTALL DESTINATION "${rizidi_applications_dir}" TYPE FILE FILES "${rizidi_desktop_file}")
