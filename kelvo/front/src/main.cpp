/*
 * Runs desktop start-up, then title and set-up, then the endless game loop.
 */
#include "front/startup.h"
#include "front/user_settings.h"

int main(int argc, char** argv) {
  kelvo::startDesktopProgram(argc, argv);
  kelvo::startUp();
  kelvo::gameLoop();
}
