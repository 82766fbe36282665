// showPicture of a full 640 x 480 four-plane picture, against SDL_image's
// loading of the same file as the baseline measured in the same run.
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <bgi/graphics.h>
#include <unistd.h>
#include <vpc/lifecycle.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../tests/pcx_fixture.h"
#include "graphics_startup.h"
#include "picture_loader.h"

using namespace azmel;

namespace {

// A picture with some detail so that the runs are short, like a drawn board.
std::string makePicture() {
  std::vector<uint8_t> bytes = pcx_fixture::picture(0, 479, [](int x, int y) {
    int c = (x / 90 + y / 80) % 6 + 8;
    if ((x * 7 + y * 3) % 97 < 3) c = 15;
    return c;
  });
  if (bytes.size() >= 65536) std::abort();
  // Picture names are short (at most 50 characters): work next to the file.
  if (chdir(VPC_BINARY_DIR) != 0) std::abort();
  std::string path = "azmel_bench_picture.pic";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  return path;
}

const std::string& picturePath() {
  static const std::string path = [] {
    setenv("VPC_HEADLESS", "1", 1);
    vpc::init("azmel bench");
    bgi::register_driver();
    int driver = bgi::kVga, mode = bgi::kVgaHi;
    bgi::init_graph(&driver, &mode, "");
    detectEgaVga();
    return makePicture();
  }();
  return path;
}

void BM_ShowPicture(benchmark::State& state) {
  const std::string& path = picturePath();
  for (auto _ : state) {
    if (!showPicture(path.c_str())) {
      state.SkipWithError(
          ("showPicture failed with status " + std::to_string(lastPictureStatus())).c_str());
      break;
    }
  }
}
BENCHMARK(BM_ShowPicture)->Unit(benchmark::kMillisecond);

void BM_SdlImageLoadPcx(benchmark::State& state) {
  const std::string& path = picturePath();
  for (auto _ : state) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) state.SkipWithError(IMG_GetError());
    SDL_FreeSurface(s);
  }
}
BENCHMARK(BM_SdlImageLoadPcx)->Unit(benchmark::kMillisecond);

// Both in turn, each iteration; the ratio is showPicture's time over SDL_image's.
void BM_ShowPictureToSdlImageRatio(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const std::string& path = picturePath();
  double show = 0, sdl = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    showPicture(path.c_str());
    auto t1 = Clock::now();
    SDL_Surface* s = IMG_Load(path.c_str());
    SDL_FreeSurface(s);
    auto t2 = Clock::now();
    double a = std::chrono::duration<double>(t1 - t0).count();
    double b = std::chrono::duration<double>(t2 - t1).count();
    show += a;
    sdl += b;
    state.SetIterationTime(a + b);
  }
  double n = static_cast<double>(state.iterations());
  state.counters["showPicture_ms"] = show / n * 1e3;
  state.counters["sdl_image_ms"] = sdl / n * 1e3;
  state.counters["ratio"] = sdl > 0 ? show / sdl : 0;
}
BENCHMARK(BM_ShowPictureToSdlImageRatio)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
