// Compiled with the toolkit's include folders only (see azmel/CMakeLists.txt):
// the game's headers must not be found from there.
#include "game_state.h"
