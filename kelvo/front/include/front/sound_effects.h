#pragma once
#include <cstdint>

// The four sampled effects (played through the engine's services) and the two
// sound switches.
#include "engine/services.h"

extern int16_t soundOff;          // the user's switch
extern int16_t soundUnavailable;  // set for good when set-up failed

void setupSound();
void exitSound();
