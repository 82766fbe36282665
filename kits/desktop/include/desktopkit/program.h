#pragma once
#include <vpc/desktop.h>

#include <optional>
#include <string>
#include <vector>

#include "desktopkit/command_line.h"
#include "desktopkit/user_settings.h"

// A game as a desktop program: how it starts (its options, its data folder,
// its settings.ini, its window and desktop identity, then the platform) and
// what of the window it keeps for the next run.

namespace desktopkit {

// The window as the command line asks for this run.
struct WindowChoice {
  std::optional<bool> fullscreen;  // --fullscreen / --window (--window wins)
  int scale = 0;                   // --scale N, 0 when not given
};
WindowChoice window_choice(const Options& options);

// The program's settings.ini, read at the start and written at the orderly exit.
class ProgramSettings {
 public:
  // Reads <config folder of program>/settings.ini. A file there that cannot
  // be read whole (no permission, too big, not a regular file) or that only a
  // planted link leads to is never written over: said once on stderr.
  void load(const std::string& program);
  const KeyValueFile& file() const { return file_; }
  // The window for the platform: as the command line asks, else as the file has it.
  void apply_window(const WindowChoice& choice);
  // The loudness for the platform (volume=, 0 to 100), with F3 and F4 to change it.
  void apply_volume();
  // Sets the full-screen state in `file` when the player switched it
  // (Alt+Enter) since the start or the last save, and the volume when F3 or
  // F4 changed it.
  void keep_window(KeyValueFile& file) const;
  // Writes `changed` when it differs from the file as read (or last saved).
  // False when it could not be written or is not to be.
  bool save(const KeyValueFile& changed);

 private:
  std::string path_;
  bool writable_ = true;
  KeyValueFile file_;
  bool fullscreen_saved_ = false;
  int volume_saved_ = 100;
};

struct ProgramInfo {
  ProgramText text;             // for --help and the error lines
  std::vector<Option> options;  // its own, after the window options
  const char* data_file;        // the file that marks its data folder
  const char* platform_name;    // the name vpc::init takes
  vpc::AppInfo app;             // its desktop identity
};

// The five steps of a game's start, in their order: the options (--help and
// --version answer before anything opens), the platform paths anchored where
// the user started the program, the data folder entered, settings.ini read and
// the window and identity set from it, and the platform started.
Options start_program(int argc, char** argv, const ProgramInfo& info, ProgramSettings& settings);

}  // namespace desktopkit
