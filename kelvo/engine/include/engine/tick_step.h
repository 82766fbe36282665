#pragma once
#include <cstdint>

#include "engine/actor.h"

namespace kelvo {

// The play clock's pacing rule: add this frame's ticks and take one step once
// the accumulator is above n; the excess is discarded.
inline bool tickStep(uint32_t& accumulator, uint32_t n) {
  accumulator += playClock.elapsedTicks;
  if (accumulator <= n) return false;
  accumulator = 0;
  return true;
}

}  // namespace kelvo
