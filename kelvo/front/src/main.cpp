#include <filekit/files.h>
#include <vpc/lifecycle.h>

#include "front/command_line.h"
#include "front/startup.h"
#include "front/user_settings.h"

int main(int argc, char** argv) {
  // Options first: --help and --version answer before anything opens.
  const kelvo::CommandLine commandLine = kelvo::readCommandLine(argc, argv);
  // Settings naming files are meant relative to where the program was started;
  // the data files are read from the disk folder the program lives in.
  filekit::anchor_platform_paths();
  filekit::enter_data_folder("game.dat");
  kelvo::applyUserSettings(commandLine);
  vpc::init("Kelvo");
  kelvo::startUp();
  kelvo::gameLoop();
}
