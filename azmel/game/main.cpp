// azmel: the trivia board game about the film academy awards.
#include <filekit/files.h>
#include <vpc/lifecycle.h>

#include <cstdlib>

#include "award_database.h"
#include "command_line.h"
#include "graphics_startup.h"
#include "main_menu.h"
#include "music.h"

namespace azmel {
namespace {

// Closing the window ends the program the orderly way.
void onClose() {
  closeGraphics();
  if (music.enabled) stopSong();
  std::exit(0);
}

}  // namespace
}  // namespace azmel

int main(int argc, char** argv) {
  using namespace azmel;
  setCommandLine(argc, argv);
  // The data files are read from the current directory; started from elsewhere,
  // the program moves to the folder it was installed in. Relative platform
  // paths name files from where the user started it.
  filekit::anchor_platform_paths();
  filekit::enter_data_folder(kAwardFileName);
  vpc::init("All About Azmel");
  vpc::set_exit_handler(onClose);
  runStartUp();
  runMainMenu();
  runClosing();
  return 0;
}
