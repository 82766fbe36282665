#include <filekit/files.h>
#include <vpc/lifecycle.h>

#include "front/startup.h"

int main() {
  // Settings naming files are meant relative to where the program was started;
  // the data files are read from the disk folder the program lives in.
  filekit::anchor_platform_paths();
  filekit::enter_data_folder("game.dat");
  vpc::init("kelvo");
  kelvo::startUp();
  kelvo::gameLoop();
}
