#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// End-to-end test harness: runs a program of the disk headless in a scratch
// folder holding a fixture disk, feeds it an input script, and reads back its
// exit code, output, screenshots, captured audio and the files it wrote.

namespace vpc::testkit {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(Rgb, Rgb) = default;
};
std::ostream& operator<<(std::ostream& os, Rgb c);

// A PNG screenshot loaded as 8-bit RGB.
class Image {
 public:
  static Image load(const std::string& path);  // invalid when missing or unreadable
  bool valid() const { return width_ > 0; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Outside the image: {0, 0, 0}.
  Rgb at(int x, int y) const;
  // Pixels of colour c in the inclusive rectangle (whole image by default).
  int count(Rgb c, int x0 = 0, int y0 = 0, int x1 = 1 << 30, int y1 = 1 << 30) const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> rgb_;
};

// A 16-bit PCM WAV file.
struct Wav {
  int rate = 0;
  int channels = 0;
  std::vector<int16_t> samples;  // interleaved
  static Wav load(const std::string& path);
  bool valid() const { return rate > 0; }
  double seconds() const { return valid() ? double(samples.size()) / channels / rate : 0; }
};

// The bytes of a RIFF WAVE file for a test to load: data as stored (PCM frames,
// not padded), with the format tag (1: PCM), and with an editor's LIST chunk of
// odd length before the format when extra_chunk.
std::string wav_bytes(int channels, int bits, int rate, std::string_view data, int format = 1,
                      bool extra_chunk = false);

// A scratch folder, removed with its contents at destruction (kept when the
// environment variable VPC_KEEP_TEMP is set, for looking at a failure).
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& rel) const { return path_ + "/" + rel; }
  // Writes a file (creating its folders); returns false on failure.
  bool write(const std::string& rel, std::string_view bytes) const;
  bool write(const std::string& rel, const std::vector<uint8_t>& bytes) const;
  // Copies a file in (under its own name when rel is empty).
  bool copy_from(const std::string& src, const std::string& rel = "") const;
  bool exists(const std::string& rel) const;
  std::string read(const std::string& rel) const;  // empty when missing
  // Lets another user (as_nobody) into the folder: files written
  // here can be read by anyone unless a test takes their rights away.
  void open_to_others() const;
  // Gives the folder and all it holds to the user as_nobody runs
  // as, so that such a child is the owner, as a user is of their own files
  // (a no-op unless the tests run as root).
  void hand_over() const;

 private:
  std::string path_;
};

struct RunOptions {
  std::vector<std::string> args;
  std::string script;        // the VPC_INPUT script text; empty for none
  double limit_seconds = 0;  // VPC_LIMIT in virtual seconds; 0 for none
  bool audio = false;        // capture the mix into a WAV (VPC_AUDIO)
  bool headless = true;      // VPC_HEADLESS=1
  // Further variables; an empty value removes the variable. VPC_* variables of
  // the caller's own environment never leak in.
  std::vector<std::pair<std::string, std::string>> env;
  std::string stdin_data;       // standard input (else /dev/null)
  double timeout_seconds = 60;  // real time; the program is killed after it
};

struct RunResult {
  int exit_code = -1;  // -1 when it ended by a signal
  int signal = 0;
  bool timed_out = false;
  std::string out, err;
  std::string shots_dir;   // where "shot NAME" screenshots land
  std::string audio_path;  // the WAV capture, when asked for
  Image shot(const std::string& name) const { return Image::load(shots_dir + "/" + name); }
  Wav audio() const { return Wav::load(audio_path); }
  bool ok() const { return !timed_out && exit_code == 0; }
};

// Runs program (a path) in dir with the options and waits for its end. Script,
// screenshots, audio and the captured output live in dir/.vpc/, out of the
// program's way.
RunResult run(const std::string& program, const TempDir& dir, const RunOptions& options = {});

// The same, started in the background: for tests that act on a running
// program (a window under Xvfb). The destructor kills it if still running.
class Process {
 public:
  Process(const std::string& program, const TempDir& dir, const RunOptions& options = {});
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  int pid() const { return pid_; }
  bool running();
  // True once the program has a handler of its own for sig: a signal sent
  // before then would end it the default way.
  bool catches(int sig);
  void signal(int sig);
  // Waits until it ends or its timeout (counted from the start) runs out.
  RunResult wait();
  // Waits until the program is where the test wants it (ready() holds), sends
  // it sig there and waits for its end. A program that ends before, or never
  // gets there, comes back as it ended (timed_out when killed).
  RunResult signal_when(const std::function<bool()>& ready, int sig);

 private:
  int pid_ = -1;
  bool done_ = false;
  double timeout_;
  std::chrono::steady_clock::time_point start_;
  std::string out_path_, err_path_;
  RunResult result_;
  void finish(int status);
};

// A piece of the test itself run in a forked child, for code that may end
// its process (a loader that exits on a bad file) or must run as another user.
// The child has a session of its own, and its stdout and stderr are captured.
// Its assertions do not reach the test: body returns what the test checks.
struct ChildResult {
  int exit_code = -1;  // -1 when it ended by a signal
  int signal = 0;
  std::string text;  // what body returned, when it returned
  std::string out, err;
  bool ok() const { return exit_code == 0; }
};
using ChildBody = std::function<std::string()>;
// dir: the folder it runs in; empty for the test's own.
ChildResult in_child(const ChildBody& body, const std::string& dir = "");
// The same as uid and gid kNobody when the tests run as root, so that a file's
// permissions hold; the files it needs must be open to that user (TempDir's
// open_to_others or hand_over). Another user's tests run it as themselves:
// the permissions hold already.
ChildResult as_nobody(const ChildBody& body, const std::string& dir = "");

// The same, started in the background: for children that run at the same time
// as each other or as the test. The destructor kills it if still running.
class Child {
 public:
  Child(const ChildBody& body, const std::string& dir = "", bool unprivileged = false);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  bool running();
  ChildResult wait();

 private:
  int pid_ = -1;
  int text_ = -1, out_ = -1, err_ = -1;
  bool done_ = false;
  ChildResult result_;
  void finish(int status);
};

// The uid and gid as_nobody takes.
inline constexpr int kNobody = 65534;

// Runs a shell command line (sh -c) in a session of its own with no input, and
// returns its exit code (-1 when ended by a signal or not started) and what it
// printed on stdout; stderr stays the test's.
struct ShellResult {
  int exit_code = -1;
  std::string out;
  bool ok() const { return exit_code == 0; }
};
ShellResult shell(const std::string& command);

// What a data file can be instead of what a program expects, for the tests of
// every loader.
enum class FileKind {
  good,        // the good contents
  folder,      // a folder, not empty
  fifo,        // a FIFO nobody writes to
  empty,       // a regular file of no bytes
  truncated,   // the good contents cut short
  oversize,    // the good contents, then zeros far past any real file
  unreadable,  // the good contents, mode 0 (read it through as_nobody)
  read_error,  // opens, but reading fails (this process's memory at address 0)
  missing,     // nothing there
};
const char* name(FileKind kind);

struct FileShape {
  size_t cut = std::string::npos;  // truncated keeps this many bytes; half by default
  uint64_t oversize = 100ull << 20;  // a sparse file of this many bytes
};

// Puts a file of the kind at path in place of what is there. Returns what went
// wrong, empty when it is made.
std::string make_file(FileKind kind, const std::string& path, std::string_view good,
                      const FileShape& shape = {});

// Polls the condition until it holds or the real-time limit has passed. The
// limit only ends a test that would hang: keep it far above what a busy
// machine needs.
bool eventually(const std::function<bool()>& condition, double limit_seconds = 60);

// A one-paragraph account of a run for failure messages.
std::string describe(const RunResult& r);

// Whole file contents; empty when missing.
std::string read_file(const std::string& path);

}  // namespace vpc::testkit
