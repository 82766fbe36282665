#include <vpc/clock.h>

#include "engine/actor.h"

volatile uint32_t tickCount = 0;
uint32_t elapsedTicks = 1;

namespace {
int playClockRate = 1;
}

void onUserTick() {
  tickCount = tickCount + 1;
}

void setPlayClockRate(int multiplier) {
  const bool raise = multiplier >= 2;
  if (raise == (playClockRate >= 2)) return;
  playClockRate = raise ? multiplier : 1;
  vpc::set_user_tick_rate(playClockRate);
}
