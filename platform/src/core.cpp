#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "backends.h"
#include "desktop_state.h"
#include "machine.h"
#include "vpc/desktop.h"
#include "vpc/video.h"

namespace vpc::detail {

namespace {
std::unique_ptr<Backend> g_backend;
bool g_quit = false;
int g_refresh_hz = 0;
uint64_t g_refresh_index = 0;
bool g_program_ran = true;
}  // namespace

void note_program_ran() {
  g_program_ran = true;
}
bool program_may_have_drawn() {
  return g_program_ran;
}
void clear_program_ran() {
  g_program_ran = false;
}

uint64_t next_wake_us(uint64_t now, uint64_t limit, bool for_ticks) {
  Backend& b = backend();
  if (!b.sleeps_until_needed())
    return std::min({limit, next_refresh_us(now), next_user_tick_us(now), b.next_event_us()});
  // Input wakes the window's wait by itself. A refresh is worth waking for
  // only when it has something to show; the user ticks of a handler come in
  // a batch at each wake, and at least once a BIOS tick (where every rate
  // has one due).
  b.settle();
  uint64_t next = std::min(limit, b.next_event_us());
  if (b.refresh_wanted()) next = std::min(next, next_refresh_us(now));
  if (for_ticks && user_tick_handler_set()) next = std::min(next, next_bios_tick_us(now));
  return next;
}

Backend& backend() {
  if (!g_backend) {
    // Before init (unit tests of the layers above): headless with no settings.
#ifdef __EMSCRIPTEN__
    g_backend = make_web_backend(Settings{});
#else
    std::string err;
    g_backend = make_headless_backend(Settings{}, &err);
#endif
  }
  return *g_backend;
}

void install_backend(std::unique_ptr<Backend> b) {
  g_backend = std::move(b);
}

uint64_t now_us() {
  return backend().now_us();
}

int refresh_hz() {
  return get_mode() == kMode640x16 ? 60 : 70;
}

uint64_t next_refresh_us(uint64_t now) {
  const uint64_t hz = uint64_t(refresh_hz());
  uint64_t index = now * hz / 1000000 + 1;
  return (index * 1000000 + hz - 1) / hz;
}

void request_quit() {
  g_quit = true;
}
bool quit_requested() {
  return g_quit;
}

void refresh_if_due(uint64_t now) {
  const int hz = refresh_hz();
  const uint64_t index = now * uint64_t(hz) / 1000000;
  if (hz != g_refresh_hz) {
    g_refresh_hz = hz;
    g_refresh_index = index;
  } else if (index != g_refresh_index) {
    g_refresh_index = index;
    backend().refresh();
    g_program_ran = false;
  }
}

uint64_t process_due() {
  Backend& b = backend();
  check_signals();
  uint64_t now = b.now_us();
  b.handle_events(now);
  refresh_if_due(now);
  if (paused()) {
    deliver_user_ticks(now);
    hold_while_paused();
    now = b.now_us();
  }
  deliver_user_ticks(now);
  run_exit_if_requested();
  return now;
}

void advance_to(uint64_t t) {
  Backend& b = backend();
  note_program_ran();
  for (;;) {
    // Judged by the time the due work was done at: a clock read after it could
    // pass t with that boundary's refresh not yet run.
    const uint64_t now = process_due();
    if (now >= t) return;
    b.wait_until(std::max(next_wake_us(now, t), now + 1));
  }
}

}  // namespace vpc::detail
