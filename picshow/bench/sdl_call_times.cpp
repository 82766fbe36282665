// Preloaded into picshow by first_frame_timeline.py: writes to stderr when
// each SDL call of the start-up began (milliseconds since the launcher's
// SDL_CALL_TIMES_T0, a CLOCK_MONOTONIC reading) and how long it took. The
// calls are only passed on, so SDL's types are only pointers and integers here.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

double nowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double startMs() {
  static const double t0 = [] {
    const char* v = std::getenv("SDL_CALL_TIMES_T0");
    return v != nullptr ? std::atof(v) : nowMs();
  }();
  return t0;
}

void report(const char* what, unsigned long arg, double began) {
  std::fprintf(stderr, "sdl-call %.3f %.3f %s %lx\n", began - startMs(), nowMs() - began, what,
               arg);
}

template <typename F>
F real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// A call, timed; arg tells calls of one name apart (the subsystem's flags).
#define TIMED(name, arg, call)                             \
  static const auto next = real<decltype(&::name)>(#name); \
  const double began = nowMs();                            \
  const auto result = next call;                           \
  report(#name, static_cast<unsigned long>(arg), began);   \
  return result

[[gnu::constructor]] void loaded() {
  report("main-reached", 0, nowMs());
}

}  // namespace

extern "C" {

int SDL_InitSubSystem(uint32_t flags);
void* SDL_CreateWindow(const char* title, int x, int y, int w, int h, uint32_t flags);
void* SDL_GetWindowSurface(void* window);
int SDL_FillRect(void* surface, const void* rect, uint32_t colour);
int SDL_UpdateWindowSurface(void* window);
int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int count);
int SDL_WaitEventTimeout(void* event, int ms);

int SDL_InitSubSystem(uint32_t flags) {
  TIMED(SDL_InitSubSystem, flags, (flags));
}
void* SDL_CreateWindow(const char* title, int x, int y, int w, int h, uint32_t flags) {
  TIMED(SDL_CreateWindow, flags, (title, x, y, w, h, flags));
}
void* SDL_GetWindowSurface(void* window) {
  TIMED(SDL_GetWindowSurface, 0, (window));
}
int SDL_FillRect(void* surface, const void* rect, uint32_t colour) {
  TIMED(SDL_FillRect, 0, (surface, rect, colour));
}
int SDL_UpdateWindowSurface(void* window) {
  TIMED(SDL_UpdateWindowSurface, 0, (window));
}
int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int count) {
  TIMED(SDL_UpdateWindowSurfaceRects, 0, (window, rects, count));
}
int SDL_WaitEventTimeout(void* event, int ms) {
  TIMED(SDL_WaitEventTimeout, ms, (event, ms));
}

}  // extern "C"
