// Wall time of a call that does not wait, against what a shell user would
// call instead (tput), measured in the same run and interleaved so that both
// see the same machine load. Three settings: output to /dev/null; a fresh
// pseudo-terminal for every call, which this benchmark serves, answering the
// cursor query (the first call of a terminal session); and one terminal
// session for all calls, as a script's calls share one.
//
// MURVAN_BENCH_BEFORE=/path/to/another/murvan runs that build too, in turn
// with the two others, for a before and after in the same run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "vpc/testkit.h"

extern char** environ;

namespace {

const std::string kMurvan = std::string(VPC_DISK_DIR) + "/murvan";

// A program to run with its arguments and its environment.
struct Command {
  std::vector<const char*> argv;
  std::vector<const char*> env;
};

// The environment with XDG_RUNTIME_DIR set to the given setting (or as it is).
std::vector<const char*> environment(const char* runtime_setting) {
  std::vector<const char*> env;
  for (char** e = environ; *e; ++e)
    if (!runtime_setting || std::strncmp(*e, "XDG_RUNTIME_DIR=", 16) != 0) env.push_back(*e);
  if (runtime_setting) env.push_back(runtime_setting);
  env.push_back(nullptr);
  return env;
}

double now_us() {
  using namespace std::chrono;
  return duration<double, std::micro>(steady_clock::now().time_since_epoch()).count();
}

// Runs argv with its output thrown away, in a session of its own: without a
// terminal, as murvan would otherwise draw on the one the bench runs in.
// Returns the wall time in microseconds.
double run_to_null(const Command& command) {
  const std::vector<const char*>& argv = command.argv;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  const double start = now_us();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, &attributes,
                                  const_cast<char**>(argv.data()),
                                  const_cast<char**>(command.env.data()));
  int status = 0;
  if (spawned == 0) waitpid(pid, &status, 0);
  const double spent = now_us() - start;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? spent : -1;
}

// Runs argv on a fresh 80 x 25 pseudo-terminal whose cursor stands at 1,1.
double run_on_pty(const Command& command) {
  const std::vector<const char*>& argv = command.argv;
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const double start = now_us();
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) return -1;
  if (pid == 0) {
    execve(argv[0], const_cast<char**>(argv.data()), const_cast<char**>(command.env.data()));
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

// The cursor position an answer gives: where the last move in the output
// put it (the calls end with one), else the top left corner.
void follow_moves(const std::string& output, int& row, int& column) {
  for (size_t at = output.find("\x1b["); at != std::string::npos;
       at = output.find("\x1b[", at + 1)) {
    int r = 0, c = 0;
    char end = 0;
    if (std::sscanf(output.c_str() + at, "\x1b[%d;%d%c", &r, &c, &end) == 3 && end == 'H') {
      row = r;
      column = c;
    }
  }
}

// One pseudo-terminal session in which a child of the benchmark starts each
// call, so the calls share the terminal and its session as a script's do.
class PtySession {
 public:
  explicit PtySession(const std::vector<Command>& commands) {
    if (pipe(to_.data()) != 0 || pipe(from_.data()) != 0) return;
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) serve(commands);
    close(to_[0]);
    close(from_[1]);
  }
  ~PtySession() {
    close(to_[1]);
    drain(2000);
    int status = 0;
    if (pid_ > 0) waitpid(pid_, &status, 0);
    close(from_[0]);
    close(master_);
  }
  // Runs command `index`; returns its wall time in microseconds.
  double run(int index) {
    if (pid_ <= 0 || write(to_[1], &index, sizeof index) != sizeof index) return -1;
    return drain(10000);
  }

 private:
  [[noreturn]] void serve(const std::vector<Command>& commands) {
    close(to_[1]);
    close(from_[0]);
    int index = 0;
    while (read(to_[0], &index, sizeof index) == sizeof index) {
      const double start = now_us();
      const pid_t child = fork();
      if (child == 0) {
        const Command& c = commands[static_cast<size_t>(index)];
        execve(c.argv[0], const_cast<char**>(c.argv.data()), const_cast<char**>(c.env.data()));
        _exit(127);
      }
      int status = 0;
      waitpid(child, &status, 0);
      const double spent = now_us() - start;
      if (write(from_[1], &spent, sizeof spent) != sizeof spent) break;
    }
    _exit(0);
  }
  // Serves the terminal until the server reports a time (or gives up).
  double drain(int timeout_ms) {
    for (;;) {
      pollfd p[2] = {{master_, POLLIN, 0}, {from_[0], POLLIN, 0}};
      if (poll(p, 2, timeout_ms) <= 0) return -1;
      if (p[0].revents & POLLIN) {
        char buffer[4096];
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) return -1;
        seen_.append(buffer, static_cast<size_t>(n));
        follow_moves(seen_, row_, column_);
        if (seen_.find("\x1b[6n") != std::string::npos) {
          const std::string reply =
              "\x1b[" + std::to_string(row_) + ";" + std::to_string(column_) + "R";
          if (write(master_, reply.data(), reply.size()) < 0) return -1;
          seen_.clear();
        }
        // What a move or a query may still need to be recognised.
        if (seen_.size() > 16) seen_.erase(0, seen_.size() - 16);
      }
      if (p[1].revents & (POLLIN | POLLHUP)) {
        double spent = -1;
        return read(from_[0], &spent, sizeof spent) == sizeof spent ? spent : -1;
      }
    }
  }

  std::array<int, 2> to_{-1, -1}, from_{-1, -1};
  int master_ = -1;
  pid_t pid_ = -1;
  std::string seen_;
  int row_ = 1, column_ = 1;
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Runs tput, murvan and (when given) the other build in turn, each with a
// shadow folder of its own, and reports the medians.
void compare(benchmark::State& state, double (*runner)(const Command&),
             const char* command = "PRINT", const char* argument = "\"x\"",
             bool one_session = false) {
  vpc::testkit::TempDir runtime, runtime_before;
  setenv("TERM", "xterm", 1);
  const char* before = std::getenv("MURVAN_BENCH_BEFORE");
  const std::string own_folder = "XDG_RUNTIME_DIR=" + runtime.path();
  const std::string before_folder = "XDG_RUNTIME_DIR=" + runtime_before.path();
  std::vector<Command> commands = {
      {{"/usr/bin/tput", "setaf", "1", nullptr}, environment(nullptr)},
      {{kMurvan.c_str(), command, argument, nullptr}, environment(own_folder.c_str())}};
  if (before && *before)
    commands.push_back(
        {{before, command, argument, nullptr}, environment(before_folder.c_str())});
  std::vector<std::vector<double>> us(commands.size());
  if (one_session) {
    PtySession session(commands);
    for (auto _ : state)
      for (size_t i = 0; i < commands.size(); ++i) us[i].push_back(session.run(static_cast<int>(i)));
  } else {
    for (auto _ : state)
      for (size_t i = 0; i < commands.size(); ++i) us[i].push_back(runner(commands[i]));
  }
  const double t = median(us[0]), m = median(us[1]);
  state.counters["murvan_median_us"] = m;
  state.counters["tput_median_us"] = t;
  state.counters["ratio_to_tput"] = t > 0 ? m / t : 0;
  if (commands.size() > 2) {
    const double b = median(us[2]);
    state.counters["before_median_us"] = b;
    state.counters["before_ratio_to_tput"] = t > 0 ? b / t : 0;
  }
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

// A script's calls, one after the other in one terminal session: the shadow
// is carried from call to call and the terminal has answered before.
void BM_PrintVsTputInOneSession(benchmark::State& state) {
  compare(state, nullptr, "PRINT", "\"x\"", true);
}

BENCHMARK(BM_PrintVsTputToNull)->Iterations(200)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrintVsTputOnPty)->Iterations(200)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LocateVsTputOnPty)->Iterations(200)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrintVsTputInOneSession)
    ->Iterations(200)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
