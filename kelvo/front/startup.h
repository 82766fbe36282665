#pragma once
#include <cstdint>

// Program start-up, the title menu, the game loop and shutdown.

extern int16_t levelCount;
extern int16_t joystickOff;  // 1: keyboard only (rest position: ship.h)

void titleMenu();
void clearScreen();
void flushKeys();
// Stores the message (cut to 49 characters) and ends the program through shutdown.
[[noreturn]] void fatalExit(const char* message);
// fatalExit with "%s not found" for that file name.
[[noreturn]] void fatalNotFound(const char* file);
[[noreturn]] void shutdown();

// Start-up up to the first level, then the game loop, which never returns.
void startUp();
[[noreturn]] void gameLoop();
