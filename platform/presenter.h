#pragma once

#include <SDL.h>

#include "game/frame.h"
#include "platform/frame_scaler.h"
#include "platform/picture_layout.h"

// How the desktop window shows the game's frames, said explicitly
// (picture_layout.h): straight, where the window's surface holds its pixels
// as a frame, so that showing copies nothing; else into a frame of the
// presenter's own, scaled into the surface (full screen, a window the game
// made larger for a dense desktop) or copied to its top-left (a window
// another program resized, a pixel format the scaler does not write).

struct Presenter {
    PictureLayout layout;
    Frame* frame;  // where the game draws: the surface's pixels, or own_frame
    Frame own_frame;
    FrameScaler scaler;
    int frames_since_whole;
};

// The presentation for the window's surface: straight where its pixels are
// laid out as a frame; scaled where the scaler writes them and the window is
// in full screen, or of the size the game made it (width x height); else
// copied to the top-left.
Presentation presentation_for(const SDL_Surface* surface, bool full_screen, int width, int height);

// Takes the window's surface, which SDL makes anew after every change of its
// size, freeing the old one with the picture the game drew there: that
// picture is kept first, and goes into the new surface where the game draws
// there. The presentation is presentation_for's, the window in full screen
// or not, made width x height. Where the game draws is presenter.frame from
// then on.
void presenter_take_surface(Presenter& presenter, SDL_Window* window, bool full_screen, int width, int height);

// Forgets the surface, whose window is closing, keeping the picture drawn
// there: the game draws into the presenter's own frame until the next
// surface.
void presenter_drop_surface(Presenter& presenter);

// Shows the picture in the window, all of it when whole (the window asks to
// be drawn again), else, scaled, only the bands of rows that changed.
void presenter_show(Presenter& presenter, SDL_Window* window, bool whole);
