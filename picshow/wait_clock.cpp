/*
 * Waits for a number of BIOS ticks by polling the clock against a fixed start, allowing for one
 * restart at midnight.
 */
#include "wait_clock.h"

#include <gfxkit/gfx.h>
#include <vpc/clock.h>
#include <vpc/keyboard.h>
#include <vpc/lifecycle.h>

uint32_t ticksBetween(uint32_t start, uint32_t now) {
  if (now >= start) return now - start;
  // A start 10 ticks before midnight and a now of 29 give 39.
  return now + vpc::kTicksPerDay - start;
}

bool waitClockTicks(int n, bool stopOnKey) {
  if (n <= 0) return false;
  const uint32_t start = clock_ticks();
  while (ticksBetween(start, clock_ticks()) < static_cast<uint32_t>(n)) {
    if (stopOnKey && vpc::bios_key_ready()) {
      vpc::bios_read_key();
      return true;
    }
    vpc::idle(10);
  }
  return false;
}
