// Compiled with the engine's include folders only: this include must fail.
#include "front/startup.h"
