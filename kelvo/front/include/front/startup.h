#pragma once
#include <cstdint>

#include "engine/services.h"

namespace kelvo {

// Program start-up, the title menu, the game loop and shutdown.

// The program's own screen and exit state.
struct Session {
  int helpPageIndex = 0;  // the help page shown, 0 to 5; 0 each time the help opens
  char exitMessage[50] = "";
  bool failed = false;  // a fatal error: the program exits with 1
  bool shuttingDown = false;
  bool soundSetUp = false;
};
extern Session session;

void titleMenu();
void flushKeys();
// The exit of every path out of the program: saves the scores, restores the
// screen, writes the exit message line to stderr and exits, with 1 after a
// fatalExit (declared with the engine's services), which stores the message.
[[noreturn]] void shutdown();

// Start-up up to the first level, then the game loop, which never returns.
void startUp();
[[noreturn]] void gameLoop();

}  // namespace kelvo
