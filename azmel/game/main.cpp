// azmel: the trivia board game about the film academy awards.
#include <unistd.h>
#include <vpc/lifecycle.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "award_database.h"
#include "command_line.h"
#include "graphics_startup.h"
#include "main_menu.h"
#include "music.h"
#include "user_settings.h"

namespace {

// The data files are read from the current directory; started from elsewhere,
// the program moves to the folder it was installed in.
void findDataFolder() {
  std::error_code ec;
  if (std::filesystem::exists(kAwardFileName, ec)) return;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return;
  std::filesystem::path dir = exe.parent_path();
  if (std::filesystem::exists(dir / kAwardFileName, ec)) std::filesystem::current_path(dir, ec);
}

// Closing the window ends the program the orderly way.
void onClose() {
  azmel::saveUserSettings();
  closeGraphics();
  if (musicEnabled) stopSong();
  std::exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  static azmel::StartOptions options = azmel::readStartOptions(argc, argv);
  setCommandLine(static_cast<int>(options.dosArguments.size()) - 1, options.dosArguments.data());
  findDataFolder();
  azmel::applyUserSettings(options);
  vpc::init("All About Azmel");
  vpc::set_exit_handler(onClose);
  runStartUp();
  runMainMenu();
  azmel::saveUserSettings();
  runClosing();
  return 0;
}
