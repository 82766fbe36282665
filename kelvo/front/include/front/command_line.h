#pragma once
#include <optional>

// kelvo's options (it takes no other arguments): read before anything opens.

namespace kelvo {

struct CommandLine {
  std::optional<bool> fullscreen;  // --fullscreen / --window, for this run
  int scale = 0;                   // --scale N, 0 when not given
};

// --help and --version print and exit 0; a wrong option exits 2.
CommandLine readCommandLine(int argc, char** argv);

}  // namespace kelvo
