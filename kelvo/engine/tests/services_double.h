#pragma once
// A stand-in for what the front end gives the engine (engine/services.h), for
// the engine's own tests: it records the calls, and a fatal exit throws.
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/services.h"

namespace services_double {

struct Text {
  std::string text;
  int x, y;
  int x2 = -1;  // drawTextCentred: centred between x and x2
};

struct Calls {
  std::vector<kelvo::Effect> effects;
  int soundToggles = 0;
  std::vector<Text> texts;
  int screensCleared = 0;
};

// What the engine called since the last reset.
Calls& calls();
// Forgets the calls; levelFileName gives map.map, back.pcx, tiles.att,
// fore.pcx, none.dat and sprites.lst again.
void reset();
void setLevelFileName(kelvo::LevelName name, const std::string& file);

// Thrown by fatalExit and fatalNotFound, with the message the program would
// end with.
struct FatalExit : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace services_double
