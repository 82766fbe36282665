// Cost of rendering FM music: one second of a nine-voice song per iteration.
// core_share is the wall time spent per second of music (0.05 = 5% of a core).
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fmdrv_test/cmf_fixture.h"
#include "fmdrv/fm_player.h"

namespace {

constexpr int kRate = 44100;

void setUp(fmdrv::FmPlayer& player, const cmf_fixture::Bytes& music, bool play) {
  auto ins = cmf_fixture::organ();
  player.sequencer().setInstruments(ins.data(), ins.size(), 1);
  player.setClockDivisor(static_cast<uint16_t>(fmdrv::kTimerClock / 96));
  if (play) player.sequencer().play(music.data(), music.size());
}

void run(benchmark::State& state, bool play) {
  fmdrv::FmPlayer player(kRate);
  const auto music = cmf_fixture::busyMusic(100000);
  setUp(player, music, play);
  std::vector<int16_t> out(kRate);
  for (auto _ : state) {
    player.render(out.data(), out.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["core_share"] =
      benchmark::Counter(static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The baseline: the resident driver with no song, as it idles.
void BM_RenderSilentSecond(benchmark::State& state) {
  run(state, false);
}
void BM_RenderSongSecond(benchmark::State& state) {
  run(state, true);
}

// The main menu's song from the built disk, started again at its end.
void BM_RenderMenuSongSecond(benchmark::State& state) {
  std::ifstream in(std::string(VPC_DISK_DIR) + "/azmel1.cmf", std::ios::binary);
  const std::vector<uint8_t> f((std::istreambuf_iterator<char>(in)), {});
  if (f.size() < 40) {
    state.SkipWithError("azmel1.cmf not built");
    return;
  }
  auto word = [&f](size_t at) -> unsigned { return f[at] | f[at + 1] << 8; };
  fmdrv::FmPlayer player(kRate);
  auto& seq = player.sequencer();
  seq.setInstruments(f.data() + word(6), f.size() - word(6), word(36));
  player.setClockDivisor(static_cast<uint16_t>(fmdrv::kTimerClock / word(12)));
  std::vector<int16_t> out(kRate);
  for (auto _ : state) {
    if (!seq.playing()) seq.play(f.data() + word(8), f.size() - word(8));
    player.render(out.data(), out.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["core_share"] =
      benchmark::Counter(static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_RenderSilentSecond)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderSongSecond)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderMenuSongSecond)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
