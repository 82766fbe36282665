#pragma once
#include <cstdint>

#include "engine/services.h"

// Program start-up, the title menu, the game loop and shutdown.

extern int16_t levelCount;

void titleMenu();
void flushKeys();
// The exit of every path out of the program; fatalExit (declared with the
// engine's services) stores its message first.
[[noreturn]] void shutdown();

// Start-up up to the first level, then the game loop, which never returns.
void startUp();
[[noreturn]] void gameLoop();
