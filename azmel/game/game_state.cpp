/*
 * Defines the one shared instance of each program state group.
 */
#include "game_state.h"

namespace azmel {

Settings settings;
Play play;
Screens screens;

}  // namespace azmel
