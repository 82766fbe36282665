#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "backends.h"
#include "machine.h"
#include "vpc/video.h"

namespace vpc::detail {

namespace {
std::unique_ptr<Backend> g_backend;
bool g_quit = false;
int g_refresh_hz = 0;
uint64_t g_refresh_index = 0;
}  // namespace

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

void process_due() {
  Backend& b = backend();
  check_signals();
  uint64_t now = b.now_us();
  b.handle_events(now);
  const int hz = refresh_hz();
  const uint64_t index = now * uint64_t(hz) / 1000000;
  if (hz != g_refresh_hz) {
    g_refresh_hz = hz;
    g_refresh_index = index;
  } else if (index != g_refresh_index) {
    g_refresh_index = index;
    b.refresh();
  }
  deliver_user_ticks(now);
  run_exit_if_requested();
}

void advance_to(uint64_t t) {
  Backend& b = backend();
  for (;;) {
    process_due();
    uint64_t now = b.now_us();
    if (now >= t) return;
    uint64_t next = std::min({t, next_refresh_us(now), next_user_tick_us(now), b.next_event_us()});
    b.wait_until(std::max(next, now + 1));
  }
}

}  // namespace vpc::detail
