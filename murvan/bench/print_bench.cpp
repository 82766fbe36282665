// Wall time of a call that does not wait, against what a shell user would
// call instead (tput), measured in the same run and interleaved so that both
// see the same machine load. Two settings: output to /dev/null, and a
// pseudo-terminal that this benchmark serves, answering the cursor query.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "vpc/testkit.h"

extern char** environ;

namespace {

const std::string kMurvan = std::string(VPC_DISK_DIR) + "/murvan";

double now_us() {
  using namespace std::chrono;
  return duration<double, std::micro>(steady_clock::now().time_since_epoch()).count();
}

// Runs argv with its output thrown away; returns the wall time in microseconds.
double run_to_null(const std::vector<const char*>& argv) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  const double start = now_us();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv.data()), environ) != 0)
    return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  const double spent = now_us() - start;
  posix_spawn_file_actions_destroy(&actions);
  return spent;
}

// Runs argv on a fresh 80 x 25 pseudo-terminal whose cursor stands at 1,1.
double run_on_pty(const std::vector<const char*>& argv) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const double start = now_us();
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) return -1;
  if (pid == 0) {
    execve(argv[0], const_cast<char**>(argv.data()), environ);
    _exit(127);
  }
  std::string seen;
  for (;;) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 1000) <= 0) break;
    char buffer[4096];
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;  // the child closed the terminal
    seen.append(buffer, static_cast<size_t>(n));
    if (seen.find("\x1b[6n") != std::string::npos) {
      seen.clear();
      const char reply[] = "\x1b[1;1R";
      if (write(master, reply, sizeof reply - 1) < 0) break;
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  const double spent = now_us() - start;
  close(master);
  return spent;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void compare(benchmark::State& state, double (*runner)(const std::vector<const char*>&),
             const char* command = "PRINT", const char* argument = "\"x\"") {
  vpc::testkit::TempDir runtime;
  setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
  setenv("TERM", "xterm", 1);
  const std::vector<const char*> murvan{kMurvan.c_str(), command, argument, nullptr};
  const std::vector<const char*> tput{"/usr/bin/tput", "setaf", "1", nullptr};
  std::vector<double> murvan_us, tput_us;
  for (auto _ : state) {
    tput_us.push_back(runner(tput));
    murvan_us.push_back(runner(murvan));
  }
  const double m = median(murvan_us), t = median(tput_us);
  state.counters["murvan_median_us"] = m;
  state.counters["tput_median_us"] = t;
  state.counters["ratio_to_tput"] = t > 0 ? m / t : 0;
}

void BM_PrintVsTputToNull(benchmark::State& state) {
  compare(state, run_to_null);
}
void BM_PrintVsTputOnPty(benchmark::State& state) {
  compare(state, run_on_pty);
}

// A call that places the cursor itself needs no cursor query.
void BM_LocateVsTputOnPty(benchmark::State& state) {
  compare(state, run_on_pty, "LOCATE", "5,10");
}

BENCHMARK(BM_PrintVsTputToNull)->Iterations(200)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrintVsTputOnPty)->Iterations(200)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LocateVsTputOnPty)->Iterations(200)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
