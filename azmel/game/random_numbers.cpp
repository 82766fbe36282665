#include "random_numbers.h"

#include "vpc/clock.h"

namespace azmel {

Generator generator;

namespace {

uint32_t timeOfDay() {
  return generator.timeOfDay ? generator.timeOfDay() : vpc::bios_ticks();
}

// splitmix64: full-period, good enough for dice and answer draws.
uint64_t nextRandom() {
  generator.state += 0x9e3779b97f4a7c15ULL;
  uint64_t z = generator.state;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

}  // namespace

void seedRandom(uint64_t seed) {
  generator.state = seed;
}

void reseedFromTimeOfDay() {
  // Folding the clock into the running state (instead of replacing it) keeps
  // the stream moving between clock ticks.
  generator.state ^= static_cast<uint64_t>(timeOfDay()) * 0xd6e8feb86659fd93ULL;
  nextRandom();
}

int randomBelow(int n) {
  if (n <= 1) return 0;
  // Rejection keeps the draw exactly uniform.
  const uint64_t range = static_cast<uint64_t>(n);
  const uint64_t limit = UINT64_MAX - UINT64_MAX % range;
  uint64_t r;
  do {
    r = nextRandom();
  } while (r >= limit);
  return static_cast<int>(r % range);
}

void setTimeOfDaySource(TimeOfDaySource source) {
  generator.timeOfDay = source;
}

}  // namespace azmel
