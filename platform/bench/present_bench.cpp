// Cost of presenting one frame: palette conversion of video memory plus the
// nearest-neighbour pass into window-sized pixels, against SDL's own scaled
// blit of an already converted frame as the baseline.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>

#include "scaling.h"
#include "video_state.h"
#include "vpc/video.h"

namespace {

using vpc::detail::Frame;

// Sets the mode and fills its memory with pseudo-random bytes. The seed is fixed, so the two
// benchmarks of a mode start from the same picture.
void fill_mode(int mode) {
  vpc::set_mode(mode);
  uint32_t seed = 12345;
  // Takes the upper half of the state, because the low bits of such a generator repeat after very
  // few steps.
  auto next = [&] { return (seed = seed * 1103515245 + 12345) >> 16; };
  if (mode == vpc::kMode640x16) {
    // 640 x 480 pixels at one bit each make 38400 bytes per plane.
    for (int p = 0; p < 4; ++p)
      for (int i = 0; i < 38400; ++i) vpc::vga::plane(p)[i] = uint8_t(next());
  } else {
    for (int i = 0; i < 320 * 200; ++i) vpc::pixels()[i] = uint8_t(next());
  }
}

// Flips one bit, in another byte each time, so that successive rounds never convert identical
// memory.
void touch(int mode, int i) {
  if (mode == vpc::kMode640x16)
    vpc::vga::plane(0)[i % 38400] ^= 1;
  else
    vpc::pixels()[i % 64000] ^= 1;
}

// The buffers are allocated before the loop and reused, which leaves the conversion, the placement
// and the scaling in the measured time.
void own_pass(benchmark::State& state, int mode, int win_w, int win_h) {
  fill_mode(mode);
  vpc::detail::IndexedFrame f;
  std::vector<uint32_t> window(size_t(win_w) * win_h);
  int i = 0;
  for (auto _ : state) {
    touch(mode, i++);
    vpc::detail::indexed_frame(f);
    const auto r = vpc::detail::frame_rect(f.width, f.height, win_w, win_h);
    vpc::detail::scale_indexed(f, window.data(), win_w, r);
    benchmark::DoNotOptimize(window.data());
  }
}

void sdl_blit(benchmark::State& state, int mode, int win_w, int win_h) {
  fill_mode(mode);
  Frame f;
  // Converted once, outside the loop, since the baseline is to cover only the copy and SDL's
  // scaling.
  vpc::detail::render_frame(f);
  SDL_Surface* src =
      SDL_CreateRGBSurfaceWithFormat(0, f.width, f.height, 32, SDL_PIXELFORMAT_XRGB8888);
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, win_w, win_h, 32, SDL_PIXELFORMAT_XRGB8888);
  const auto r = vpc::detail::frame_rect(f.width, f.height, win_w, win_h);
  SDL_Rect dr{r.x, r.y, r.w, r.h};
  for (auto _ : state) {
    // Copies the frame in one block, which relies on the surface having no padding between rows;
    // at 32 bits per pixel a row is width * 4 bytes.
    std::memcpy(src->pixels, f.pixels.data(), f.pixels.size() * 4);
    SDL_BlitScaled(src, nullptr, dst, &dr);
    benchmark::DoNotOptimize(dst->pixels);
  }
  SDL_FreeSurface(src);
  SDL_FreeSurface(dst);
}

// 320 x 200 shown three times over at 4:3; 640 x 480 at its own size and doubled.
BENCHMARK_CAPTURE(own_pass, mode19_960x720, vpc::kMode320x256, 960, 720)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(sdl_blit, mode19_960x720_baseline, vpc::kMode320x256, 960, 720)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(own_pass, mode18_640x480, vpc::kMode640x16, 640, 480)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(sdl_blit, mode18_640x480_baseline, vpc::kMode640x16, 640, 480)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(own_pass, mode18_1280x960, vpc::kMode640x16, 1280, 960)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(sdl_blit, mode18_1280x960_baseline, vpc::kMode640x16, 1280, 960)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
