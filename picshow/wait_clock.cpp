#include "wait_clock.h"

#include <gfxkit/gfx.h>
#include <vpc/clock.h>
#include <vpc/lifecycle.h>

uint32_t ticksBetween(uint32_t start, uint32_t now) {
  if (now >= start) return now - start;
  return now + vpc::kTicksPerDay - start;
}

void waitClockTicks(int n) {
  if (n <= 0) return;
  const uint32_t start = clock_ticks();
  while (ticksBetween(start, clock_ticks()) < static_cast<uint32_t>(n)) vpc::idle(10);
}
