/*
 * Counts the user ticks from which measureElapsedTicks takes each frame's length, and sets their
 * rate.
 */
#include <vpc/clock.h>

#include "engine/actor.h"

namespace kelvo {

void onUserTick() {
  playClock.tickCount = playClock.tickCount + 1;
}

void setPlayClockRate(int multiplier) {
  const bool raise = multiplier >= 2;
  // Only crossing 2 matters: at rate 2, a request for 3 changes nothing.
  if (raise == (playClock.rate >= 2)) return;
  playClock.rate = raise ? multiplier : 1;
  vpc::set_user_tick_rate(playClock.rate);
}

}  // namespace kelvo
