#pragma once
// The kit operations of the shooter: graphics, keyboard, joystick, clock.
#include <gfxkit/gfx.h>
