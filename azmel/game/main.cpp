// azmel: the trivia board game about the film academy awards.
#include <vpc/lifecycle.h>
#include <vpc/pad.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "award_database.h"
#include "command_line.h"
#include "graphics_startup.h"
#include "main_menu.h"
#include "music.h"
#include "user_settings.h"

namespace azmel {
namespace {

// Takes --awards=all|classic out of the arguments, which the DOS-style options
// read by their first character alone. False after saying what was wrong.
bool takeAwardsOption(int& argc, char** argv) {
  constexpr std::string_view kOption = "--awards";
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.substr(0, kOption.size()) != kOption ||
        (arg.size() > kOption.size() && arg[kOption.size()] != '=')) {
      argv[kept++] = argv[i];
      continue;
    }
    const std::string_view value = arg.substr(std::min(arg.size(), kOption.size() + 1));
    if (!chooseAwardFile(value)) {
      std::fprintf(stderr, "azmel: --awards takes all or classic, not \"%.*s\"\n",
                   static_cast<int>(value.size()), value.data());
      return false;
    }
  }
  argc = kept;
  argv[argc] = nullptr;
  return true;
}

// Closing the window ends the program the orderly way.
void onClose() {
  saveUserSettings();
  closeGraphics();
  if (music.enabled) stopSong();
  std::exit(vpc::exit_status(0));
}

}  // namespace
}  // namespace azmel

int main(int argc, char** argv) {
  using namespace azmel;
  // --awards may stand anywhere (it is taken out first); the other options come
  // first, and --help and --version answer before anything opens.
  if (!takeAwardsOption(argc, argv)) return 2;
  static std::vector<char*> switches = startDesktopProgram(argc, argv);
  setCommandLine(static_cast<int>(switches.size()) - 1, switches.data());
  vpc::set_exit_handler(onClose);
  // A controller alone plays: its stick is the mouse, A and B its buttons.
  vpc::set_pad_pointer(true);
  runStartUp();
  runMainMenu();
  saveUserSettings();
  runClosing();
  return 0;
}
