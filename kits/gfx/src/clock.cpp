/*
 * Passes the kit's clock calls to the platform's BIOS tick clock.
 */
#include <vpc/clock.h>

#include "gfxkit/gfx.h"

uint32_t clock_ticks() {
  return vpc::bios_ticks();
}

void wait_ticks(int n) {
  // Without the test, a negative n would become a huge unsigned wait.
  if (n > 0) vpc::wait_ticks(static_cast<unsigned>(n));
}
