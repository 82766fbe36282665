// How late the next sound comes out: the speaker switched on while the audio
// device is still open from an earlier sound (as it always was before the
// device closed in silence), and once it has been quiet long enough for the
// device to close, so that the sound opens it again.
//
// SDL's file-writing driver plays into a FIFO read here, in real time (it
// waits a buffer's length between writes, as a sound card would take them):
// the time is from the call to the moment the first sounding sample was
// handed over. SOUND_BENCH_DRIVER=pulseaudio (or another driver) plays to that
// instead and times only the call, which includes opening a closed device;
// SOUND_BENCH_HEAR=FIFO with it names a FIFO that a recorder of the output
// writes into (16-bit mono, 44100 Hz: parec of the sink's monitor), and the
// time is again to the first sounding sample there.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

#include "vpc/vpc.h"

namespace {

using Clock = std::chrono::steady_clock;

// Set by the reader: when the first sample that is not silence arrived.
std::atomic<int64_t> g_heard_ns{0};
bool g_fifo = false;

int64_t now_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
      .count();
}

void read_fifo(std::string path) {
  for (;;) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);  // waits for a device
    if (fd < 0) return;
    int16_t buf[1024];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) {
      const int64_t at = now_ns();
      const size_t samples = size_t(n) / 2;
      for (size_t i = 0; i < samples; ++i)
        if (buf[i] != 0) {
          // A sample later in the buffer sounds that much later.
          int64_t expected = 0;
          g_heard_ns.compare_exchange_strong(expected, at + int64_t(i) * 1000000000 / 44100);
          break;
        }
    }
    close(fd);
  }
}

void first_sound(benchmark::State& state, unsigned quiet_ms) {
  if (!vpc::audio_available()) return state.SkipWithError("no audio device");
  for (auto _ : state) {
    vpc::wait_ms(quiet_ms);
    g_heard_ns = 0;
    const int64_t t0 = now_ns();
    vpc::speaker_tone(440);
    const int64_t called = now_ns();
    if (g_fifo) {
      while (g_heard_ns == 0) vpc::wait_ms(1);
      state.SetIterationTime(double(g_heard_ns - t0) / 1e9);
    } else {
      state.SetIterationTime(double(called - t0) / 1e9);
    }
    vpc::wait_ms(50);
    vpc::speaker_off();
    vpc::wait_ms(50);  // the speaker's filter settles to silence
  }
}

// 300 ms: the device is still open. 2600 ms: past the quiet while, it closed.
BENCHMARK_CAPTURE(first_sound, device_open, 300u)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(first_sound, device_closed, 2600u)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  const char* driver = std::getenv("SOUND_BENCH_DRIVER");
  std::string dir;
  if (!driver || !*driver) {
    char tmpl[] = "/tmp/sound-latency-XXXXXX";
    dir = mkdtemp(tmpl) ? tmpl : "";
    const std::string fifo = dir + "/out";
    if (dir.empty() || mkfifo(fifo.c_str(), 0600) != 0) return 1;
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", fifo.c_str(), 1);
    g_fifo = true;
    std::thread(read_fifo, fifo).detach();
  } else {
    setenv("SDL_AUDIODRIVER", driver, 1);
    if (const char* hear = std::getenv("SOUND_BENCH_HEAR"); hear && *hear) {
      g_fifo = true;
      std::thread(read_fifo, std::string(hear)).detach();
    }
  }
  unsetenv("VPC_HEADLESS");
  unsetenv("DISPLAY");  // no window: sound only
  vpc::init("sound-latency");
  vpc::audio_open();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  if (!dir.empty()) {
    unlink((dir + "/out").c_str());
    rmdir(dir.c_str());
  }
  std::_Exit(0);  // the reader still waits on the FIFO
}
