#pragma once
#include <cstdint>

// BIOS ticks from start to now; the count restarts at midnight, and a wait
// that spans it goes on counting across.
uint32_t ticksBetween(uint32_t start, uint32_t now);
// Returns after n BIOS ticks (at once for n of 0 or less), idling meanwhile.
// With stopOnKey, a keystroke ends the wait early (it is taken); returns
// whether one did.
bool waitClockTicks(int n, bool stopOnKey = false);
