#include "platform/pointer_source.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "game/game.h"
#include "game/player.h"
#include "tests/sdl_events.h"

namespace {

constexpr ScreenPoint kDotStart = {kStartX - kCameraStartX, kStartY - kCameraStartY};

// The window is the picture, but for a band at its right that stands for
// the black around a scaled picture.
constexpr int kPictureRight = 700;

bool to_picture(int window_x, int window_y, ScreenPoint& point) {
    if (window_x < 0 || window_y < 0 || window_x >= kPictureRight || window_y >= kScreenHeight) return false;
    point = {window_x, window_y};
    return true;
}

SDL_Event button(bool down, Uint8 which, int x, int y, Uint32 mouse = 0) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.which = mouse;
    event.button.button = which;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event motion(int x, int y, Uint32 buttons) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.state = buttons;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

SDL_Event finger_down(float x, float y) {
    SDL_Event event{};
    event.type = SDL_FINGERDOWN;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

}  // namespace

// Each direction is held while the point lies more than kPointerReach (4)
// pixels from the dot along it: the four axes alone, the diagonals, and the
// edges of reach on each side.
TEST(PointerSource, DirectionsTowardsThePoint) {
    struct Case {
        int dx, dy;  // the point, from the dot
        unsigned held;
    };
    const Case cases[] = {
        {0, 0, 0},
        {4, 0, 0},
        {5, 0, kHeldRight},
        {-4, 0, 0},
        {-5, 0, kHeldLeft},
        {0, -4, 0},
        {0, -5, kHeldUp},
        {0, 4, 0},
        {0, 5, kHeldDown},
        {4, 4, 0},
        {-4, -4, 0},
        {5, 5, kHeldDown | kHeldRight},
        {-5, -5, kHeldUp | kHeldLeft},
        {5, -5, kHeldUp | kHeldRight},
        {-5, 5, kHeldDown | kHeldLeft},
        {300, -2, kHeldRight},
        {3, -200, kHeldUp},
        {-391, 308, kHeldDown | kHeldLeft},
        {408, -291, kHeldUp | kHeldRight},
    };
    for (const Case& c : cases) {
        const ScreenPoint point = {kDotStart.x + c.dx, kDotStart.y + c.dy};
        EXPECT_EQ(pointer_directions(point, kDotStart), c.held)
            << "point (" << c.dx << ", " << c.dy << ") from the dot";
    }
}

// What walks: a button held on the picture, any button, a finger's mouse
// events as a mouse's; what stops: every button let go (heard, or seen in a
// move), the point off the picture or the pointer leaving the window, a
// change of focus until a fresh press. Every step of each case is checked
// against what it holds then, the dot at its start.
TEST(PointerSource, HeldWhileAButtonIsDownOnThePicture) {
    const int right = kDotStart.x + 100, up = kDotStart.y - 100, y = kDotStart.y;
    struct Step {
        SDL_Event event;
        unsigned held;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"a move alone", {{motion(right, y, 0), 0}}},
        {"pressed, moved, let go",
         {{button(true, SDL_BUTTON_LEFT, right, y), kHeldRight},
          {motion(kDotStart.x, up, SDL_BUTTON_LMASK), kHeldUp},
          {motion(kDotStart.x + 2, kDotStart.y - 3, SDL_BUTTON_LMASK), 0},
          {button(false, SDL_BUTTON_LEFT, right, y), 0},
          {motion(right, up, 0), 0}}},
        {"the right button, and the middle",
         {{button(true, SDL_BUTTON_RIGHT, right, up), kHeldUp | kHeldRight},
          {button(true, SDL_BUTTON_MIDDLE, right, up), kHeldUp | kHeldRight},
          {button(false, SDL_BUTTON_RIGHT, right, up), kHeldUp | kHeldRight},
          {button(false, SDL_BUTTON_MIDDLE, right, up), 0}}},
        {"a finger, through SDL's mouse events",
         {{finger_down(0.9F, 0.5F), 0},
          {button(true, SDL_BUTTON_LEFT, right, y, SDL_TOUCH_MOUSEID), kHeldRight},
          {button(false, SDL_BUTTON_LEFT, right, y, SDL_TOUCH_MOUSEID), 0}}},
        {"off the picture and back",
         {{button(true, SDL_BUTTON_LEFT, right, y), kHeldRight},
          {motion(kPictureRight, y, SDL_BUTTON_LMASK), 0},
          {motion(kPictureRight - 1, y, SDL_BUTTON_LMASK), kHeldRight},
          {motion(-1, y, SDL_BUTTON_LMASK), 0}}},
        {"pressed off the picture", {{button(true, SDL_BUTTON_LEFT, kPictureRight + 10, y), 0}}},
        {"the pointer leaving the window, and coming back",
         {{button(true, SDL_BUTTON_LEFT, right, y), kHeldRight},
          {window_event(SDL_WINDOWEVENT_LEAVE), 0},
          {window_event(SDL_WINDOWEVENT_ENTER), 0},
          {motion(right, up, SDL_BUTTON_LMASK), kHeldUp | kHeldRight}}},
        {"let go where the window did not hear of it",
         {{button(true, SDL_BUTTON_LEFT, right, y), kHeldRight},
          {motion(right, up, 0), 0},
          {motion(right, up, SDL_BUTTON_LMASK), 0}}},
        {"the focus lost",
         {{button(true, SDL_BUTTON_LEFT, right, y), kHeldRight},
          {window_event(SDL_WINDOWEVENT_FOCUS_LOST), 0},
          {motion(right, up, SDL_BUTTON_LMASK), 0},
          {button(true, SDL_BUTTON_LEFT, right, up), kHeldUp | kHeldRight}}},
        {"the focus gained",
         {{button(true, SDL_BUTTON_LEFT, right, y), kHeldRight},
          {window_event(SDL_WINDOWEVENT_FOCUS_GAINED), 0},
          {motion(right, y, SDL_BUTTON_LMASK), 0}}},
    };
    for (const Case& c : cases) {
        PointerSource pointer{};
        int step = 0;
        for (const Step& s : c.steps) {
            pointer_source_take_event(pointer, s.event, to_picture);
            EXPECT_EQ(pointer_source_held(pointer, kDotStart), s.held) << c.what << ", step " << step;
            ++step;
        }
    }
}

// Held 60 pixels right of the dot's start, along the street it starts in,
// the pointer walks the dot there at two pixels a pass, as Right does, and
// stops it 4 pixels short, for good: Right is held from 60 pixels away down
// to 6, 28 passes. Then held above, it walks up as Up does.
TEST(PointerSource, WalksTheDotThereAndStops) {
    static WorldState world;
    game_reset(world);
    PointerSource pointer{};
    const ScreenPoint target = {kDotStart.x + 60, kDotStart.y};
    pointer_source_take_event(pointer, button(true, SDL_BUTTON_LEFT, target.x, target.y), to_picture);
    for (int pass = 1; pass <= 100; ++pass) {
        const unsigned held = pointer_source_held(pointer, player_on_screen(world));
        ASSERT_EQ(held, pass <= 28 ? kHeldRight : 0u) << "pass " << pass;
        move_player(world, held);
    }
    EXPECT_EQ(world.player_x, kStartX + 56);
    EXPECT_EQ(world.player_y, kStartY);
    EXPECT_EQ(player_on_screen(world).x, target.x - 4);

    // The dot now stands at x offset 89 + 56 - 98 = 47, beside a block: Up
    // takes it from y offset 89 to 80 and no further, while the point, 50
    // pixels above, keeps Up held.
    pointer_source_take_event(pointer, motion(player_on_screen(world).x, kDotStart.y - 50, SDL_BUTTON_LMASK),
                              to_picture);
    for (int pass = 1; pass <= 10; ++pass) {
        const unsigned held = pointer_source_held(pointer, player_on_screen(world));
        ASSERT_EQ(held, kHeldUp) << "pass " << pass;
        move_player(world, held);
    }
    EXPECT_EQ(world.player_y, kStartY - 9) << "Up stops beside the block at offset 80, as the key does";
}
