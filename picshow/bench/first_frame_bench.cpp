// Time from starting picshow to the first frame that shows its picture,
// headless and in a window under Xvfb, against ImageMagick converting the
// same PCX file to PNG: each round runs picshow and then convert, so both
// see the same load; the counters give convert's median and the ratio of
// the medians.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "gfxkit_test/pcx_writer.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

const std::string kPicshow = std::string(VPC_DISK_DIR) + "/picshow";
// PICSHOW_BENCH_OTHER names other builds of picshow (older ones, say),
// separated by colons, to run in the same rounds: a change is measured
// against them under one load.
std::vector<std::string> others() {
  std::vector<std::string> list;
  const char* p = std::getenv("PICSHOW_BENCH_OTHER");
  std::string s = p != nullptr ? p : "";
  for (size_t at = 0; at < s.size();) {
    const size_t end = std::min(s.find(':', at), s.size());
    if (end > at) list.push_back(s.substr(at, end - at));
    at = end + 1;
  }
  return list;
}

struct Setup {
  std::string dir;
  std::string display;  // of our own Xvfb, empty if it could not start
  pid_t xvfb = -1;
  std::string picture(const char* kind) const { return dir + "/" + kind + ".pcx"; }
};

Setup* setup = nullptr;

pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  std::vector<char*> args, envp;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<std::string> all;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string s = *e;
    if (s.rfind("VPC_", 0) != 0 && s.rfind("DISPLAY=", 0) != 0) all.push_back(s);
  }
  all.insert(all.end(), env.begin(), env.end());
  for (const auto& e : all) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Starts picshow and returns the seconds until it reports its first picture frame.
double firstFrame(const std::string& program, bool window, const char* flag, const char* kind) {
  const std::string marker = setup->dir + "/shown";
  std::remove(marker.c_str());
  std::vector<std::string> env = {"PICSHOW_FIRST_FRAME_FILE=" + marker};
  if (window) {
    env.push_back("DISPLAY=" + setup->display);
  } else {
    env.push_back("VPC_HEADLESS=1");
  }
  const auto start = Clock::now();
  const pid_t pid = spawn({program, flag, setup->picture(kind)}, env);
  if (pid < 0) return -1;
  struct stat st;
  double seconds = -1;
  while (std::chrono::duration<double>(Clock::now() - start).count() < 10) {
    if (stat(marker.c_str(), &st) == 0) {
      seconds = std::chrono::duration<double>(Clock::now() - start).count();
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  kill(pid, SIGTERM);  // the window closes as if the user closed it
  int status;
  waitpid(pid, &status, 0);
  return seconds;
}

void ensureSetup() {
  if (setup != nullptr) return;
  setup = new Setup;
  char tmpl[] = "/tmp/picshow-bench-XXXXXX";
  setup->dir = mkdtemp(tmpl);
  std::vector<uint8_t> p16(640 * 480), p256(320 * 200);
  for (int i = 0; i < 640 * 480; ++i)
    p16[i] = static_cast<uint8_t>((i % 640 / 40 + i / 640 / 30) % 16);
  for (int i = 0; i < 320 * 200; ++i) p256[i] = static_cast<uint8_t>((i % 320) ^ (i / 320));
  std::vector<gfxkit_test::Rgb> pal(256);
  for (int i = 0; i < 256; ++i)
    pal[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 128};
  gfxkit_test::writeFile(setup->picture("p16"), gfxkit_test::pcx16(640, 480, p16, pal));
  gfxkit_test::writeFile(setup->picture("p256"), gfxkit_test::pcx256(320, 200, p256, pal));
  // Our own X server, so the run does not depend on the caller's display; it
  // takes a free display number and says which once it accepts clients.
  // A desktop's server outlives its clients; one that resets when the last
  // client leaves would charge each start for the previous run's reset.
  int fds[2];
  if (pipe(fds) == 0) {
    setup->xvfb = spawn({"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                         "1280x1024x24", "-nolisten", "tcp", "-noreset"},
                        {});
    close(fds[1]);
    std::string number;
    char c;
    while (setup->xvfb > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) setup->display = ":" + number;
  }
  // A server's first dozen clients start several milliseconds slower than the
  // rest; a desktop's has long served them.
  for (int i = 0; i < 15 && !setup->display.empty(); ++i) firstFrame(kPicshow, true, "0", "p256");
}

double convertToPng(const char* kind) {
  const std::string out = setup->dir + "/out.png";
  const auto start = Clock::now();
  const pid_t pid = spawn({"/usr/bin/convert", setup->picture(kind), out}, {});
  if (pid < 0) return -1;
  int status;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One round per iteration: picshow (timed), the other builds if named, then
// convert of the same picture.
void rounds(benchmark::State& state, bool window, const char* flag, const char* kind) {
  ensureSetup();
  if (window && setup->display.empty()) return state.SkipWithError("Xvfb did not start");
  const std::vector<std::string> programs = others();
  std::vector<double> shows, converts;
  std::vector<std::vector<double>> theirs(programs.size());
  for (auto _ : state) {
    const double show = firstFrame(kPicshow, window, flag, kind);
    bool failed = show < 0;
    for (size_t i = 0; i < programs.size(); ++i) {
      theirs[i].push_back(firstFrame(programs[i], window, flag, kind));
      failed = failed || theirs[i].back() < 0;
    }
    const double convert = convertToPng(kind);
    if (failed || convert < 0)
      return state.SkipWithError(convert < 0 ? "convert failed" : "picshow failed");
    shows.push_back(show);
    converts.push_back(convert);
    state.SetIterationTime(show);
  }
  state.counters["convert_ms"] = median(converts) * 1000;
  state.counters["ratio"] = median(shows) / median(converts);
  for (size_t i = 0; i < programs.size(); ++i) {
    const std::string name = "other" + std::to_string(i + 1);
    state.counters[name + "_ms"] = median(theirs[i]) * 1000;
    state.counters[name + "_ratio"] = median(theirs[i]) / median(converts);
  }
}

void BM_HeadlessFirstFrame16(benchmark::State& s) {
  rounds(s, false, "1", "p16");
}
void BM_HeadlessFirstFrame256(benchmark::State& s) {
  rounds(s, false, "0", "p256");
}
void BM_XvfbFirstFrame16(benchmark::State& s) {
  rounds(s, true, "1", "p16");
}
void BM_XvfbFirstFrame256(benchmark::State& s) {
  rounds(s, true, "0", "p256");
}

#define PICSHOW_BENCH(fn)          \
  BENCHMARK(fn)                    \
      ->UseManualTime()            \
      ->Iterations(20)             \
      ->Repetitions(3)             \
      ->ReportAggregatesOnly(true) \
      ->Unit(benchmark::kMillisecond)
PICSHOW_BENCH(BM_HeadlessFirstFrame16);
PICSHOW_BENCH(BM_HeadlessFirstFrame256);
PICSHOW_BENCH(BM_XvfbFirstFrame16);
PICSHOW_BENCH(BM_XvfbFirstFrame256);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (setup != nullptr) {
    if (setup->xvfb > 0) {
      kill(setup->xvfb, SIGTERM);
      int status;
      waitpid(setup->xvfb, &status, 0);
    }
    const std::string cmd = "rm -rf '" + setup->dir + "'";
    if (std::system(cmd.c_str()) != 0)
      std::fprintf(stderr, "could not remove %s\n", setup->dir.c_str());
  }
}
