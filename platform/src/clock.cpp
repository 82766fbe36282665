/*
 * Turns the platform's microsecond time into BIOS ticks, user timer ticks and waits. One PIT clock
 * converts between microseconds and timer counts, and the user tick compares the ticks due by that
 * clock with those already delivered. The event loop calls deliver_user_ticks, which runs the
 * handler for the difference, while the waits only pass advance_to a deadline.
 */
#include "vpc/clock.h"

#include <algorithm>

#include "keyboard_state.h"
#include "machine.h"
#include "pit_clock.h"
#include "vpc/lifecycle.h"

namespace vpc {
namespace detail {
namespace {
// Until init sets the time of day, the clock starts at noon like headless runs.
PitClock make_pit() {
  PitClock p;
  p.start_at(12 * 3600, 0);
  return p;
}
PitClock g_pit = make_pit();
UserTick make_user() {
  UserTick u;
  u.set_rate(1, g_pit.pit_at(0));
  return u;
}
// Must stay below g_pit, which its initialiser reads: globals here are initialised in order of
// declaration.
UserTick g_user = make_user();
void (*g_handler)() = nullptr;
bool g_in_handler = false;
}  // namespace

void clock_start(uint32_t seconds_of_day, uint32_t micros) {
  g_pit.start_at(seconds_of_day, micros);
  g_user = UserTick{};
  g_user.set_rate(1, g_pit.pit_at(0));
}

uint64_t next_user_tick_us(uint64_t now) {
  uint64_t pit = g_pit.pit_at(now);
  return g_pit.us_for_pit(g_user.pit_of(g_user.due(pit) + 1));
}

bool user_tick_handler_set() {
  return g_handler != nullptr;
}

void deliver_user_ticks(uint64_t now) {
  // A handler that waits or polls gets back here through pump(); its ticks stay owed until a later
  // call.
  if (g_in_handler) return;
  uint64_t due = g_user.due(g_pit.pit_at(now));
  if (!g_handler) {
    g_user.delivered = std::max(g_user.delivered, due);
    return;
  }
  // Every tick that passed since the last wake, in one batch.
  while (g_user.delivered < due && g_handler) {
    // Counted before the call; the loop tests g_handler again since the handler may remove itself.
    ++g_user.delivered;
    g_in_handler = true;
    g_handler();
    g_in_handler = false;
    note_program_ran();
  }
}

void skip_user_ticks(uint64_t now) {
  g_user.delivered = g_user.due(g_pit.pit_at(now));
}

uint64_t next_bios_tick_us(uint64_t now) {
  // Rounds up to the next multiple of 65536: count 70000 gives 131072.
  return g_pit.us_for_pit((g_pit.pit_at(now) / 65536 + 1) * 65536);
}

}  // namespace detail

uint32_t bios_ticks() {
  pump();
  return uint32_t(detail::g_pit.ticks_since_start_of_day(detail::now_us()) % kTicksPerDay);
}

uint64_t millis() {
  pump();
  return detail::now_us() / 1000;
}

void set_user_tick_handler(void (*handler)()) {
  // Ticks that passed before the handler was set are not owed to it.
  detail::g_user.delivered = detail::g_user.due(detail::g_pit.pit_at(detail::now_us()));
  detail::g_handler = handler;
}

void set_user_tick_rate(int multiplier) {
  if (multiplier < 1) multiplier = 1;
  if (multiplier > 16) multiplier = 16;
  uint64_t now = detail::now_us();
  detail::deliver_user_ticks(now);
  detail::g_user.set_rate(multiplier, detail::g_pit.pit_at(now));
}

void wait_ms(unsigned ms) {
  detail::program_waits();
  // Widened before multiplying, as 32 bits would overflow past 4294967 ms.
  detail::advance_to(detail::now_us() + uint64_t(ms) * 1000);
}

void wait_ticks(unsigned n) {
  detail::program_waits();
  for (unsigned i = 0; i < n; ++i) detail::advance_to(detail::next_bios_tick_us(detail::now_us()));
}

}  // namespace vpc
