// azmel: the trivia board game about the film academy awards.
#include <filekit/files.h>
#include <vpc/lifecycle.h>

#include <cstdlib>

#include "award_database.h"
#include "command_line.h"
#include "graphics_startup.h"
#include "main_menu.h"
#include "music.h"

namespace {

// Closing the window ends the program the orderly way.
void onClose() {
  closeGraphics();
  if (musicEnabled) stopSong();
  std::exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  setCommandLine(argc, argv);
  // The data files are read from the current directory; started from elsewhere,
  // the program moves to its data folder (the built disk, or the installed one).
  filekit::enter_data_folder(kAwardFileName);
  vpc::init("All About Azmel");
  vpc::set_exit_handler(onClose);
  runStartUp();
  runMainMenu();
  runClosing();
  return 0;
}
