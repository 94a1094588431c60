#define SDL_MAIN_HANDLED
#include <SDL.h>

#include "game/main_loop.h"
#include "platform/display_sdl.h"

int main() {
    SDL_SetMainReady();
    return display_run(game_main);
}
