#include "vpc/lifecycle.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "backends.h"
#ifndef __EMSCRIPTEN__
#include "recording.h"
#endif
#include "vpc/recording.h"
#include "desktop_state.h"
#include "keyboard_state.h"
#include "machine.h"
#include "mouse_state.h"
#include "settings.h"

namespace vpc {
namespace detail {
namespace {
volatile std::sig_atomic_t g_signal = 0;
void (*g_exit_handler)() = nullptr;
bool g_exit_started = false;
bool g_initialised = false;

extern "C" void on_signal(int sig) {
  if (g_signal) {
    // A second signal: the program is not pumping, so end it the hard way.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    return;
  }
  g_signal = sig;
}

void teardown() {
  backend().shutdown();
}

[[noreturn]] void setup_error(const std::string& msg) {
  std::fprintf(stderr, "vpc: %s\n", msg.c_str());
  std::fflush(stderr);
  std::_Exit(kSetupErrorExit);
}
}  // namespace

void check_signals() {
  if (g_signal) request_quit();
}

void run_exit_if_requested() {
  if (!quit_requested() || g_exit_started) return;
  g_exit_started = true;
  if (g_exit_handler) g_exit_handler();
  std::exit(exit_status(0));
}

}  // namespace detail

void init(const char* name) {
  using namespace detail;
  if (g_initialised) return;
  g_initialised = true;
  app_default_name(name);
  Settings s;
  std::string err;
  if (!read_settings(&s, &err)) setup_error(err);
#ifndef __EMSCRIPTEN__
  s.replay = replaying();
  if (!load_replay(&s.replay_events, &s.clock_set, &s.clock_seconds, &s.clock_micros, &err))
    setup_error(err);
#endif
  std::unique_ptr<Backend> b;
#ifdef __EMSCRIPTEN__
  (void)name;  // the page has its own title
  b = make_web_backend(s);
#else
  if (s.headless) {
    b = make_headless_backend(s, &err);
  } else {
    b = make_sdl_backend(name ? name : "vpc", s, &err);
  }
#endif
  if (!b) setup_error(err);
  install_backend(std::move(b));

  uint32_t seconds = s.clock_seconds, micros = s.clock_micros;
  if (!s.headless && !s.clock_set) {
    // The window runs on the real time of day.
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    seconds = uint32_t(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
    micros = uint32_t(
        std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() %
        1000000);
  }
  clock_start(seconds, micros);
#ifndef __EMSCRIPTEN__
  if (!start_recording(seconds, micros, &err)) setup_error(err);
#endif

  struct sigaction sa {};
  sa.sa_handler = on_signal;
  sigemptyset(&sa.sa_mask);
  // A closed terminal (SIGHUP) and SIGQUIT end the program the orderly way too.
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(sig, &sa, nullptr);
  std::atexit(teardown);
}

void set_exit_handler(void (*handler)()) {
  detail::g_exit_handler = handler;
}

int exit_status(int code) {
  return detail::g_signal ? 128 + detail::g_signal : code;
}

bool headless() {
  return detail::backend().is_headless();
}

void pump() {
  detail::note_program_ran();
  detail::backend().poll_step();
  detail::process_due();
}

void idle(unsigned max_ms) {
  using namespace detail;
  Backend& b = backend();
  note_program_ran();
  program_waits();
  uint64_t now = b.now_us();
  uint64_t limit = now + uint64_t(std::max(1u, max_ms)) * 1000;
  // In a window nothing a polling program can see changes between input
  // events and clock ticks: a short idle lasts to the next BIOS tick.
  if (b.input_wakes_waits()) limit = std::max(limit, next_bios_tick_us(now));
  const uint64_t next = next_wake_us(now, limit);
  b.wait_until(std::max(next, now + 1));
  process_due();
}

void idle_until_input() {
  using namespace detail;
  Backend& b = backend();
  // A held key or button is input that sends nothing more: a loop acting on
  // it while it is held (paging on) polls on the clock.
  if (!b.input_wakes_waits() || any_key_held() || mouse_button_held()) return idle(10);
  note_program_ran();
  const uint64_t now = b.now_us();
  b.wait_for_input_until(std::max(next_wake_us(now, kNever, false), now + 1));
  process_due();
}

}  // namespace vpc
