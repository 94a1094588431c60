# The desktop game, for Linux and Windows: its SDL window and loop, the frame
# scaled onto a drawing area of any size (full screen, a dense screen), and
# the program.

add_library(rizidi_display_sdl STATIC
  platform/desktop_loop.cpp
  platform/display_sdl.cpp
  platform/presenter.cpp
  platform/sdl_video_start.cpp
  platform/windows_dpi.cpp
  platform/wayland_seat.cpp
  platform/wine_full_screen.cpp
  platform/x11_place.cpp
  ${rizidi_sdl_sources})
target_link_libraries(rizidi_display_sdl PUBLIC rizidi_display_core SDL2::SDL2)
rizidi_warnings(rizidi_display_sdl)
# For the desktop window and the full-screen floor, and where a point of the
# window falls on the picture.
add_library(rizidi_frame_scaler STATIC platform/frame_scaler.cpp platform/picture_layout.cpp)
target_link_libraries(rizidi_frame_scaler PUBLIC rizidi_game)
rizidi_warnings(rizidi_frame_scaler)
target_link_libraries(rizidi_display_sdl PUBLIC rizidi_frame_scaler)

add_executable(rizidi platform/sdl_main.cpp)
target_link_libraries(rizidi PRIVATE rizidi_display_sdl)
# On Windows a game opens no console window beside its own.
set_target_properties(rizidi PROPERTIES WIN32_EXECUTABLE ON)
rizidi_warnings(rizidi)
