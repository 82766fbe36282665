#pragma once
#include <cstdint>

namespace azmel {

// The game's one pseudo-random generator.

void seedRandom(uint64_t seed);
// Mixes the time of day into the generator. Unlike a plain reseed, two calls
// within one clock tick still give different streams, so no retry loop can be
// stuck waiting for the clock to change.
void reseedFromTimeOfDay();
// Uniform draw in 0..n-1 (n >= 1).
int randomBelow(int n);

// Where the time of day comes from (the BIOS tick count by default); tests
// may point it elsewhere.
using TimeOfDaySource = uint32_t (*)();
void setTimeOfDaySource(TimeOfDaySource source);

// The generator's state, one instance; `generator = {}` starts it over.
struct Generator {
  uint64_t state = 0x853c49e6748fea9bULL;
  TimeOfDaySource timeOfDay = nullptr;  // null: the BIOS tick count
};
extern Generator generator;

}  // namespace azmel
