// The program's entry in a web page: the game runs on the page's one thread,
// and the display gives the browser its turn in every pause.

#include "game/main_loop.h"

int main() { return game_main(); }
