#include <filekit/files.h>
#include <vpc/lifecycle.h>

#include "front/startup.h"

int main() {
  // The data files are read from the current directory; started from elsewhere,
  // the program moves to its data folder (the built disk, or the installed one).
  // Path settings keep meaning the folder it was started from.
  filekit::anchor_platform_paths();
  filekit::enter_data_folder("game.dat");
  vpc::init("kelvo");
  startUp();
  gameLoop();
}
