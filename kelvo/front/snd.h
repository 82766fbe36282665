#pragma once
// The kit operations of the shooter's sound.
#include <sndkit/snd.h>
