#pragma once
#include <cstdint>

// The PC's clocks. Time is real time in the SDL backend and virtual time in the
// headless one (it starts at VPC_CLOCK, 12:00:00 by default, and moves only
// through waits, retrace waits and polls).

namespace vpc {

// The timer chip's input clock, in counts a second: every timer divisor
// (the BIOS tick, the user tick, the speaker's tone) divides this.
inline constexpr uint32_t kPitHz = 1193182;
// BIOS tick rate: kPitHz / 65536 ticks a second.
inline constexpr double kTicksPerSecond = kPitHz / 65536.0;
// Ticks in a day; the count wraps to 0 at midnight.
inline constexpr uint32_t kTicksPerDay = 0x1800B0;

// BIOS tick count since midnight (0 .. kTicksPerDay - 1).
uint32_t bios_ticks();

// Milliseconds of platform time since init (monotonic, never wraps in practice).
uint64_t millis();

// The user timer tick (interrupt 1Ch). The handler is called once per user
// tick from inside pump() and the waits, in the main flow. At rate 1 the user
// tick follows the BIOS tick; at rate n (2..16) it is raised n times over while
// the BIOS tick keeps normal time. nullptr removes the handler.
void set_user_tick_handler(void (*handler)());
void set_user_tick_rate(int multiplier);

// Waits; all of them pump and sleep rather than spin.
void wait_ms(unsigned ms);
// Returns after the BIOS tick count has changed n times.
void wait_ticks(unsigned n);

}  // namespace vpc
