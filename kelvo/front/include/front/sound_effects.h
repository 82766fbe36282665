#pragma once
#include <cstdint>

// The four sampled effects (played through the engine's services) and the two
// sound switches.
#include "engine/actor.h"
#include "engine/services.h"

namespace kelvo {
// The switches are the engine's settings.

void setupSound();
void exitSound();

}  // namespace kelvo
