#pragma once
#include <cstdint>

#include "vpc/clock.h"

// Time arithmetic of the PC's interval timer: platform microseconds to timer
// counts (kPitHz a second) from a start time of day, BIOS ticks (one per
// 65536 counts) and the user tick raised n times over.

namespace vpc::detail {

struct PitClock {
  uint64_t start_pit = 0;  // timer counts since midnight at platform time 0

  void start_at(uint32_t seconds_of_day, uint32_t micros) {
    start_pit = uint64_t(seconds_of_day) * kPitHz + uint64_t(micros) * kPitHz / 1000000;
  }
  // Whole seconds apart from the rest, so the product cannot overflow: us * kPitHz
  // would after 179 days, which a headless run without a limit reaches in minutes.
  uint64_t pit_at(uint64_t us) const {
    return start_pit + us / 1000000 * kPitHz + us % 1000000 * kPitHz / 1000000;
  }
  // First platform microsecond at which the timer count has reached p.
  uint64_t us_for_pit(uint64_t p) const {
    if (p <= start_pit) return 0;
    const uint64_t d = p - start_pit;
    uint64_t us = d / kPitHz * 1000000 + (d % kPitHz * 1000000 + kPitHz - 1) / kPitHz;
    while (us > 0 && pit_at(us - 1) >= p) --us;
    while (pit_at(us) < p) ++us;
    return us;
  }
  uint64_t ticks_since_start_of_day(uint64_t us) const { return pit_at(us) / 65536; }
};

// The user tick: at rate n it fires every 65536 / n timer counts, aligned to
// the BIOS tick at which the rate was set, so at rate 1 it follows the BIOS tick.
struct UserTick {
  int rate = 1;
  uint64_t base_pit = 0;   // a BIOS tick boundary
  uint64_t delivered = 0;  // user ticks since base_pit already handed out

  uint64_t due(uint64_t pit) const { return (pit - base_pit) * uint64_t(rate) / 65536; }
  uint64_t pit_of(uint64_t index) const {
    return base_pit + (index * 65536 + uint64_t(rate) - 1) / uint64_t(rate);
  }
  void set_rate(int n, uint64_t pit) {
    base_pit = pit / 65536 * 65536;
    rate = n;
    delivered = due(pit);
  }
};

}  // namespace vpc::detail
