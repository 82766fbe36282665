/*
 * Runs programs and functions as child processes for tests, and makes and reads the files they
 * work on. Process starts a program in a TempDir with its streams in files below .vpc and an
 * environment built from RunOptions; polling waitpid reaps it, and finish() then collects the exit
 * status and output once. Child does the same for a function in a forked copy of the test, passing
 * its results back through unnamed scratch files. In both, pid_ and done_ decide whether there is
 * still a process to signal or reap. Image and Wav decode what a run leaves behind, giving an
 * empty object for input they cannot read.
 */
#include "vpc/testkit.h"

#include <fcntl.h>
#include <grp.h>
#include <png.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace vpc::testkit {

namespace fs = std::filesystem;

std::ostream& operator<<(std::ostream& os, Rgb c) {
  return os << "rgb(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

// A file that cannot be opened gives the same empty string as an empty one; callers that care must
// check separately.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// --- Image ---

Image Image::load(const std::string& path) {
  Image img;
  png_image pi;
  std::memset(&pi, 0, sizeof pi);
  pi.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&pi, path.c_str())) return img;
  // The format is set between the two calls: beginning the read fills pi from the file's header,
  // and PNG_IMAGE_SIZE computes the buffer from the format chosen here, three bytes a pixel.
  pi.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> buf(PNG_IMAGE_SIZE(pi));
  if (!png_image_finish_read(&pi, nullptr, buf.data(), 0, nullptr)) {
    png_image_free(&pi);
    return img;
  }
  img.width_ = int(pi.width);
  img.height_ = int(pi.height);
  img.rgb_ = std::move(buf);
  return img;
}

// Rows lie one after another without padding: in a picture 320 wide, pixel (10, 1) starts at byte
// (1 * 320 + 10) * 3 = 990. A position outside the picture gives a default Rgb instead of reading
// past the buffer.
Rgb Image::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  const uint8_t* p = &rgb_[(size_t(y) * width_ + x) * 3];
  return {p[0], p[1], p[2]};
}

// Both corners are inclusive. The rectangle is clipped to the picture first, so the default colour
// at() returns for outside positions is not counted.
int Image::count(Rgb c, int x0, int y0, int x1, int y1) const {
  int n = 0;
  for (int y = std::max(0, y0); y <= std::min(height_ - 1, y1); ++y)
    for (int x = std::max(0, x0); x <= std::min(width_ - 1, x1); ++x)
      if (at(x, y) == c) ++n;
  return n;
}

// --- Wav ---

Wav Wav::load(const std::string& path) {
  Wav w;
  std::string d = read_file(path);
  // Little-endian, as RIFF stores numbers: bytes 34 12 give 0x1234. The cast to uint8_t keeps
  // bytes from 0x80 up from being sign-extended into the higher bits.
  auto u16 = [&](size_t o) { return uint32_t(uint8_t(d[o])) | uint32_t(uint8_t(d[o + 1])) << 8; };
  auto u32 = [&](size_t o) { return u16(o) | u16(o + 2) << 16; };
  if (d.size() < 12 || d.compare(0, 4, "RIFF") != 0 || d.compare(8, 4, "WAVE") != 0) return w;
  size_t pos = 12;
  int rate = 0, channels = 0, bits = 0;
  while (pos + 8 <= d.size()) {
    uint32_t len = u32(pos + 4);
    size_t body = pos + 8;
    // The loop condition guarantees body <= d.size(), so the subtraction cannot wrap; adding len
    // to body instead could run past the end unnoticed by later reads.
    if (len > d.size() - body) return Wav{};
    if (d.compare(pos, 4, "fmt ") == 0 && len >= 16) {
      // Format 1 is plain PCM; other encodings are refused because the data is read as raw
      // samples.
      if (u16(body) != 1) return Wav{};
      channels = int(u16(body + 2));
      rate = int(u32(body + 4));
      bits = int(u16(body + 14));
    } else if (d.compare(pos, 4, "data") == 0) {
      // bits is still 0 when no format chunk came before the data, so that order is refused here
      // too, along with widths other than 16 bits.
      if (bits != 16 || channels <= 0) return Wav{};
      // Samples of all channels stay interleaved: 8 bytes of stereo data become 4 entries, two for
      // each channel.
      w.samples.resize(len / 2);
      for (size_t i = 0; i < w.samples.size(); ++i) w.samples[i] = int16_t(u16(body + 2 * i));
      w.rate = rate;
      w.channels = channels;
      return w;
    }
    // RIFF chunks start at even offsets, so an odd length is followed by a pad byte it does not
    // count: a chunk of 3 bytes moves pos on by 8 + 3 + 1.
    pos = body + len + (len & 1);
  }
  return Wav{};
}

// Builds a WAV in memory. The header fields follow the arguments without checks, so formats that
// Wav::load refuses can be made as well. Without the extra chunk the header takes 44 bytes.
std::string wav_bytes(int channels, int bits, int rate, std::string_view data, int format,
                      bool extra_chunk) {
  auto u32 = [](uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s.push_back(char(v >> (8 * i)));
    return s;
  };
  auto u16 = [](unsigned v) { return std::string{char(v), char(v >> 8)}; };
  std::string body = "WAVE";
  // The length says 3 while 4 bytes follow: the last is the pad byte. A reader that does not skip
  // it looks for the next chunk one byte too early.
  if (extra_chunk) body += "LIST" + u32(3) + std::string("abc\0", 4);
  body += "fmt " + u32(16) + u16(unsigned(format)) + u16(unsigned(channels)) + u32(uint32_t(rate)) +
          u32(uint32_t(rate * channels * bits / 8)) + u16(unsigned(channels * bits / 8)) +
          u16(unsigned(bits));
  body += "data" + u32(uint32_t(data.size()));
  body += data;
  return "RIFF" + u32(uint32_t(body.size())) + body;
}

// --- TempDir ---

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string tmpl = std::string(base && *base ? base : "/tmp") + "/vpctest-XXXXXX";
  // mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy.
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) {
    std::perror("mkdtemp");
    std::abort();
  }
  path_ = buf.data();
}

TempDir::~TempDir() {
  // Being set is enough: even an empty value keeps the folder.
  if (std::getenv("VPC_KEEP_TEMP")) {
    std::fprintf(stderr, "kept %s\n", path_.c_str());
    return;
  }
  // With an error code remove_all reports failure without throwing, which a destructor must not
  // do.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

bool TempDir::write(const std::string& rel, std::string_view bytes) const {
  fs::path p = fs::path(path_) / rel;
  std::error_code ec;
  fs::create_directories(p.parent_path(), ec);
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  return bool(out);
}

bool TempDir::write(const std::string& rel, const std::vector<uint8_t>& bytes) const {
  return write(rel, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool TempDir::copy_from(const std::string& src, const std::string& rel) const {
  std::string name = rel.empty() ? fs::path(src).filename().string() : rel;
  std::ifstream in(src, std::ios::binary);
  if (!in) return false;
  std::stringstream s;
  s << in.rdbuf();
  return write(name, s.str());
}

bool TempDir::exists(const std::string& rel) const {
  return fs::exists(fs::path(path_) / rel);
}

std::string TempDir::read(const std::string& rel) const {
  return read_file(file(rel));
}

// mkdtemp makes the folder with mode 0700, so another user could not enter it before this.
void TempDir::open_to_others() const {
  chmod(path_.c_str(), 0755);
}

// Gives what is in the folder now to kNobody, so call it after writing the fixtures. Changing
// owners takes root, hence the early return for others. lchown changes a symbolic link itself and
// leaves its target alone.
void TempDir::hand_over() const {
  if (geteuid() != 0) return;
  if (lchown(path_.c_str(), kNobody, kNobody) != 0) std::perror(path_.c_str());
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(path_, ec))
    if (lchown(e.path().c_str(), kNobody, kNobody) != 0) std::perror(e.path().c_str());
}

// --- bad files ---

const char* name(FileKind kind) {
  switch (kind) {
    case FileKind::good:
      return "good";
    case FileKind::folder:
      return "folder";
    case FileKind::fifo:
      return "FIFO";
    case FileKind::empty:
      return "empty";
    case FileKind::truncated:
      return "truncated";
    case FileKind::oversize:
      return "oversize";
    case FileKind::unreadable:
      return "permission denied";
    case FileKind::read_error:
      return "read error";
    case FileKind::missing:
      return "missing";
  }
  return "?";
}

// Returns an empty string on success, else a message with the system's reason. Whatever was at
// path is removed first, so one path can be reused for one kind after another.
std::string make_file(FileKind kind, const std::string& path, std::string_view good,
                      const FileShape& shape) {
  std::error_code ec;
  fs::remove_all(path, ec);
  // Reads errno, so it has to be called straight after the failing call.
  auto failed = [&](const char* what) { return std::string(what) + " " + path + ": " + std::strerror(errno); };
  auto write_bytes = [&](std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
  };
  switch (kind) {
    case FileKind::missing:
      return {};
    case FileKind::folder:
      // The inner folder makes this one non-empty, so a plain rmdir or a rename over it fails.
      if (mkdir(path.c_str(), 0755) != 0 || mkdir((path + "/inside").c_str(), 0755) != 0)
        return failed("mkdir");
      return {};
    case FileKind::fifo:
      return mkfifo(path.c_str(), 0644) == 0 ? std::string() : failed("mkfifo");
    case FileKind::read_error:
      // Opening the link succeeds, but reading from offset 0 fails because nothing is mapped at
      // that address. "self" is whichever process opens it.
      return symlink("/proc/self/mem", path.c_str()) == 0 ? std::string() : failed("symlink");
    case FileKind::empty:
      return write_bytes({}) ? std::string() : failed("write");
    case FileKind::truncated: {
      // Without an explicit cut half the bytes stay: 9 become 4. A cut beyond the end keeps them
      // all, since substr clamps its length.
      const size_t cut = shape.cut == std::string::npos ? good.size() / 2 : shape.cut;
      return write_bytes(good.substr(0, cut)) ? std::string() : failed("write");
    }
    case FileKind::oversize:
      if (!write_bytes(good)) return failed("write");
      // truncate extends the file with a hole, so a huge size takes hardly any disk space while
      // the start still holds the good bytes.
      return truncate(path.c_str(), off_t(shape.oversize)) == 0 ? std::string() : failed("truncate");
    case FileKind::unreadable:
      if (!write_bytes(good)) return failed("write");
      // Mode 0 does not stop root from reading; under root the refusal shows only to a process
      // that has dropped its privileges, as with as_nobody().
      return chmod(path.c_str(), 0) == 0 ? std::string() : failed("chmod");
    case FileKind::good:
      return write_bytes(good) ? std::string() : failed("write");
  }
  return "unknown kind";
}

// --- run ---

namespace {

// Starts from this process's variables without the VPC_ ones, so settings in the tester's shell
// cannot change a run.
std::vector<std::string> child_environment(const RunOptions& o, const std::string& vpc_dir) {
  std::vector<std::pair<std::string, std::string>> vars;
  for (char** e = environ; *e; ++e) {
    std::string kv = *e;
    size_t eq = kv.find('=');
    if (eq == std::string::npos || kv.compare(0, 4, "VPC_") == 0) continue;
    vars.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
  }
  // Replaces every earlier entry of that name, so the program sees one value. An empty value
  // removes the variable.
  auto set = [&](const std::string& k, const std::string& v) {
    for (auto it = vars.begin(); it != vars.end();) it = it->first == k ? vars.erase(it) : it + 1;
    if (!v.empty()) vars.emplace_back(k, v);
  };
  if (o.headless) set("VPC_HEADLESS", "1");
  set("VPC_SHOTS", vpc_dir + "/shots");
  if (!o.script.empty()) set("VPC_INPUT", vpc_dir + "/input.txt");
  if (o.audio) set("VPC_AUDIO", vpc_dir + "/audio.wav");
  if (o.limit_seconds > 0) {
    std::ostringstream s;
    s << o.limit_seconds;
    set("VPC_LIMIT", s.str());
  }
  // The user's own settings and pictures stay out of the run, both ways.
  set("XDG_CONFIG_HOME", vpc_dir + "/config");
  set("XDG_PICTURES_DIR", vpc_dir + "/pictures");
  // Applied last, so a test can override the settings above, or drop one by giving it an empty
  // value.
  for (auto& [k, v] : o.env) set(k, v);
  std::vector<std::string> out;
  for (auto& [k, v] : vars) out.push_back(k + "=" + v);
  return out;
}

}  // namespace

Process::Process(const std::string& program, const TempDir& dir, const RunOptions& o)
    : timeout_(o.timeout_seconds) {
  const std::string vpc_dir = dir.path() + "/.vpc";
  std::error_code ec;
  fs::create_directories(vpc_dir + "/shots", ec);
  result_.shots_dir = vpc_dir + "/shots";
  if (o.audio) result_.audio_path = vpc_dir + "/audio.wav";
  if (!o.script.empty()) dir.write(".vpc/input.txt", o.script);
  // Written even when empty, so a program that reads its input meets the end of the file.
  dir.write(".vpc/stdin", o.stdin_data);
  out_path_ = vpc_dir + "/stdout";
  err_path_ = vpc_dir + "/stderr";

  std::vector<std::string> env = child_environment(o, vpc_dir);
  std::vector<std::string> args;
  args.push_back(program);
  args.insert(args.end(), o.args.begin(), o.args.end());
  // The pointers refer into args and env, which must not change from here until execve.
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string stdin_path = vpc_dir + "/stdin";
  start_ = std::chrono::steady_clock::now();
  pid_ = fork();
  if (pid_ == 0) {
    // A session of its own: no controlling terminal, so a program that draws
    // on /dev/tty when its output is a file cannot reach the terminal the
    // tests were started from. Output goes to files, so a chatty program can
    // never block on a full pipe.
    setsid();
    int in = open(stdin_path.c_str(), O_RDONLY);
    int out = open(out_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(err_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // Done before execve, so a relative program path is looked up from the scratch folder, not
    // from where the tests were started.
    if (chdir(dir.path().c_str()) != 0) _exit(126);
    execve(program.c_str(), argv.data(), envp.data());
    // Descriptor 2 is already the stderr file, so the message ends up in the result's err, with
    // exit code 127.
    std::fprintf(stderr, "cannot start %s: %s\n", program.c_str(), std::strerror(errno));
    _exit(127);
  }
}

Process::~Process() {
  if (pid_ > 0 && !done_) {
    // setsid made the child the leader of its own group, so the negative pid also reaches programs
    // it started. The second kill covers a child that has not got as far as setsid.
    kill(-pid_, SIGKILL);
    kill(pid_, SIGKILL);
    int status;
    waitpid(pid_, &status, 0);
  }
}

// Also reaps: the call that first sees the program ended collects its status and output, and later
// calls return false from done_.
bool Process::running() {
  if (pid_ <= 0 || done_) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) {
    finish(status);
    return false;
  }
  return true;
}

// Whether the program has installed a handler for sig, so a test can wait until a signal will not
// simply kill it. The range check keeps the shift below within 64 bits. For signal 15 a mask of
// 4000 hexadecimal shifted right by 14 gives 1.
bool Process::catches(int sig) {
  if (pid_ <= 0 || done_ || sig < 1 || sig > 64) return false;
  const std::string proc = "/proc/" + std::to_string(pid_);
  // Until the program is started the child has this process's handlers.
  std::error_code ec;
  if (fs::read_symlink(proc + "/exe", ec) == fs::read_symlink("/proc/self/exe", ec)) return false;
  // The mask of caught signals, bit n - 1 for signal n, in hexadecimal.
  std::istringstream status(read_file(proc + "/status"));
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("SigCgt:", 0) == 0)
      return (std::stoull(line.substr(7), nullptr, 16) >> (sig - 1)) & 1;
  }
  return false;
}

void Process::signal(int sig) {
  // Both checks matter: kill with pid -1 would signal every process it may, and the pid of a
  // reaped child can belong to another process.
  if (pid_ > 0 && !done_) kill(pid_, sig);
}

void Process::finish(int status) {
  done_ = true;
  if (WIFEXITED(status)) result_.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result_.signal = WTERMSIG(status);
  result_.out = read_file(out_path_);
  result_.err = read_file(err_path_);
}

RunResult Process::wait() {
  if (pid_ < 0) {
    result_.err = "fork failed";
    return result_;
  }
  // Counted from the start of the program, not from this call, so time spent in signal_when() uses
  // up the same allowance.
  const auto deadline = start_ + std::chrono::milliseconds(int64_t(timeout_ * 1000));
  while (!done_) {
    int status = 0;
    // Looked at before the deadline, so a program that has already ended is reported normally even
    // when wait() is called late.
    pid_t w = waitpid(pid_, &status, WNOHANG);
    if (w == pid_) {
      finish(status);
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(-pid_, SIGKILL);
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      finish(status);
      result_.timed_out = true;
      // Set after finish(), which records the SIGKILL as the signal; a timed-out run carries both.
      result_.exit_code = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return result_;
}

// Stops waiting as soon as the program ends by itself; signal() then does nothing. If ready()
// never holds, the signal is sent at the timeout and wait() finds its deadline already passed.
RunResult Process::signal_when(const std::function<bool()>& ready, int sig) {
  eventually([&] { return !running() || ready(); }, timeout_);
  signal(sig);
  return wait();
}

RunResult run(const std::string& program, const TempDir& dir, const RunOptions& o) {
  Process p(program, dir, o);
  return p.wait();
}

// Pauses grow 5, 10, 20, 40, then stay at 50 ms. The condition is checked once more after the
// limit, so even a limit of 0 gets one look.
bool eventually(const std::function<bool()>& condition, double limit_seconds) {
  const auto limit = std::chrono::milliseconds(int64_t(limit_seconds * 1000));
  const auto end = std::chrono::steady_clock::now() + limit;
  // Quick at first, then gentler on a busy machine when each look starts a
  // program.
  auto pause = std::chrono::milliseconds(5);
  while (std::chrono::steady_clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
  return condition();
}

namespace {

// An unnamed scratch file for a child's output.
int scratch_file() {
  const char* base = std::getenv("TMPDIR");
  // O_TMPFILE gives a file without a name, which disappears with its last descriptor, so there is
  // nothing to delete.
  return open(base && *base ? base : "/tmp", O_TMPFILE | O_RDWR, 0600);
}

std::string read_all(int fd) {
  std::string s;
  char buf[4096];
  // The child's writes moved the file offset, which parent and child share after fork; without the
  // rewind nothing would be read.
  lseek(fd, 0, SEEK_SET);
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) s.append(buf, size_t(n));
  return s;
}

void read_status(int status, int* exit_code, int* signal) {
  *exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  *signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

}  // namespace

Child::Child(const ChildBody& body, const std::string& dir, bool unprivileged)
    : text_(scratch_file()), out_(scratch_file()), err_(scratch_file()) {
  if (text_ < 0 || out_ < 0 || err_ < 0) {
    result_.err = "no scratch file for the child";
    // Marks the child finished so that running() and wait() do not call waitpid, where a pid of -1
    // would mean any child of this process.
    done_ = true;
    return;
  }
  // Text still buffered here would be copied by fork, and the child's own flush would write it a
  // second time, into its captured output.
  std::fflush(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    setsid();
    dup2(out_, 1);
    dup2(err_, 2);
    if (!dir.empty() && chdir(dir.c_str()) != 0) {
      std::fprintf(stderr, "cannot enter %s: %s\n", dir.c_str(), std::strerror(errno));
      _exit(125);
    }
    // The order matters: once setuid has given up root, the process may no longer change its
    // groups. The scratch files stay writable, as access was checked when they were opened.
    if (unprivileged && geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
      std::fprintf(stderr, "cannot become uid %d: %s\n", kNobody, std::strerror(errno));
      _exit(125);
    }
    const std::string t = body();
    const bool kept = write(text_, t.data(), t.size()) == ssize_t(t.size());
    // _exit skips the usual flushing of stdio, so output the body printed would be lost without
    // this.
    std::fflush(nullptr);
    _exit(kept ? 0 : 124);
  }
  if (pid_ < 0) {
    result_.err = "fork failed";
    done_ = true;
  }
}

Child::~Child() {
  if (pid_ > 0 && !done_) {
    kill(-pid_, SIGKILL);
    kill(pid_, SIGKILL);
    int status;
    waitpid(pid_, &status, 0);
  }
  for (int fd : {text_, out_, err_})
    if (fd >= 0) close(fd);
}

void Child::finish(int status) {
  done_ = true;
  read_status(status, &result_.exit_code, &result_.signal);
  result_.text = read_all(text_);
  result_.out = read_all(out_);
  result_.err = read_all(err_);
}

bool Child::running() {
  int status = 0;
  if (!done_ && waitpid(pid_, &status, WNOHANG) == pid_) finish(status);
  return !done_;
}

// Blocks without a time limit, unlike Process::wait(); a body that may hang has to be watched
// through running().
ChildResult Child::wait() {
  int status = 0;
  if (!done_ && waitpid(pid_, &status, 0) == pid_) finish(status);
  return result_;
}

ChildResult in_child(const ChildBody& body, const std::string& dir) {
  return Child(body, dir).wait();
}

ChildResult as_nobody(const ChildBody& body, const std::string& dir) {
  return Child(body, dir, true).wait();
}

// Runs the command to its end with no time limit. Its input is empty, its stdout is captured, and
// its stderr goes wherever this process's does.
ShellResult shell(const std::string& command) {
  ShellResult r;
  const int out = scratch_file();
  if (out < 0) return r;
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    setsid();
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    dup2(out, 1);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid > 0) {
    int status = 0, signal = 0;
    waitpid(pid, &status, 0);
    // A command killed by a signal gives exit code -1; the signal's number is not passed on.
    read_status(status, &r.exit_code, &signal);
    r.out = read_all(out);
  }
  close(out);
  return r;
}

// A run killed at its timeout starts with "exit code -1, signal 9, TIMED OUT".
std::string describe(const RunResult& r) {
  std::ostringstream s;
  s << "exit code " << r.exit_code;
  if (r.signal) s << ", signal " << r.signal;
  if (r.timed_out) s << ", TIMED OUT";
  s << "\n--- stdout ---\n" << r.out << "\n--- stderr ---\n" << r.err;
  return s.str();
}

}  // namespace vpc::testkit
