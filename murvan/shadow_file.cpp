#include "shadow_file.h"

#include <fcntl.h>
#include <filekit/files.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <type_traits>

namespace murvan {
namespace {

// A cell in the file is its character and then its attribute, as in memory.
static_assert(sizeof(Cell) == 2 && offsetof(Cell, ch) == 0 && offsetof(Cell, attr) == 1 &&
              std::is_trivially_copyable_v<Cell>);

constexpr const char* kMagic = "murvan-shadow 1";
constexpr const char* kAnsweredMark = " answered=";
constexpr const char* kSumMark = " sum=";
constexpr size_t kSumDigits = 16;
constexpr int kMaxSide = 1000;
constexpr size_t kMaxTerm = 64;

uint64_t sum_words(uint64_t h, const char* p, size_t n) {
  size_t at = 0;
  for (; at + 8 <= n; at += 8) {
    uint64_t word;
    std::memcpy(&word, p + at, 8);
    h = (h ^ word) * 0x100000001b3ull;
  }
  if (at < n) {
    uint64_t word = 0;
    std::memcpy(&word, p + at, n - at);
    h = (h ^ word) * 0x100000001b3ull;
  }
  return h;
}

// A check of the whole file, so that one torn by two calls writing at once
// (or a crash) is refused: 64-bit words through FNV-1a's step, with the
// sum's own digits (at digits_at) counted as zeros.
uint64_t shadow_sum(const std::string& file, size_t digits_at) {
  // The words up to the end of the digits, from a copy with them zeroed.
  std::string head = file.substr(0, std::min(file.size(), (digits_at + kSumDigits + 7) / 8 * 8));
  if (head.size() >= digits_at + kSumDigits) head.replace(digits_at, kSumDigits, kSumDigits, '0');
  const uint64_t h = sum_words(0xcbf29ce484222325ull, head.data(), head.size());
  return sum_words(h, file.data() + head.size(), file.size() - head.size());
}

std::string hex_sum(uint64_t sum) {
  static const char digits[] = "0123456789abcdef";
  std::string out(kSumDigits, '0');
  for (size_t i = kSumDigits; i-- > 0; sum >>= 4) out[i] = digits[sum & 15];
  return out;
}

// A folder of ours alone: created if missing, never followed through a link.
bool private_folder(const std::string& path) {
  struct stat st {};
  // Looked at first: it is there on all but the first call.
  if (lstat(path.c_str(), &st) != 0) {
    if (errno != ENOENT || (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)) return false;
    if (lstat(path.c_str(), &st) != 0) return false;
  }
  return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

std::string shadow_header(const ShadowScreen& s);

}  // namespace

std::string shadow_folder() {
  // The folders above the private one are reached as a save reaches its file:
  // never through a link another user planted in a shared folder.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') {
    struct stat st {};
    const std::optional<std::string> real = filekit::path_to_save(runtime);
    if (real && stat(real->c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid()) {
      const std::string folder = *real + "/murvan";
      if (private_folder(folder)) return folder;
    }
  }
  const char* tmp = std::getenv("TMPDIR");
  const std::optional<std::string> base =
      filekit::path_to_save((tmp && tmp[0] == '/') ? tmp : "/tmp");
  if (!base) return std::string();
  const std::string folder = *base + "/murvan-" + std::to_string(getuid());
  return private_folder(folder) ? folder : std::string();
}

bool keepable_term(const std::string& term) {
  if (term.empty() || term.size() > kMaxTerm) return false;
  for (const char c : term)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
          c == '_' || c == '+' || c == '-'))
      return false;
  return true;
}

bool parse_shadow(const std::string& bytes, ShadowScreen& shadow, const ShadowScreen* like) {
  const size_t line_end = bytes.find('\n');
  if (line_end == std::string::npos || line_end > 200) return false;
  std::string header = bytes.substr(0, line_end);
  const size_t sum_length = std::strlen(kSumMark) + kSumDigits;
  if (header.size() < sum_length ||
      header.compare(header.size() - sum_length, std::strlen(kSumMark), kSumMark) != 0)
    return false;
  const std::string sum = header.substr(header.size() - kSumDigits);
  header.resize(header.size() - sum_length);
  auto take_mark = [&header](const std::string& mark) {
    const bool there = header.size() > mark.size() &&
                       header.compare(header.size() - mark.size(), mark.size(), mark) == 0;
    if (there) header.resize(header.size() - mark.size());
    return there;
  };
  const bool partial = take_mark(" partial");
  const bool silent = take_mark(" silent");
  std::string answered_term;
  const size_t answered_at = header.rfind(kAnsweredMark);
  if (answered_at != std::string::npos) {
    answered_term = header.substr(answered_at + std::strlen(kAnsweredMark));
    if (!keepable_term(answered_term)) return false;
    header.resize(answered_at);
  }
  const size_t magic_length = std::strlen(kMagic);
  if (header.compare(0, magic_length, kMagic) != 0) return false;
  ShadowScreen s;
  char tail = 0;
  if (std::sscanf(header.c_str() + magic_length, " %d %d %d %d %ld%c", &s.rows, &s.columns,
                  &s.cursor_row, &s.cursor_column, &s.session, &tail) != 5)
    return false;
  if (s.rows < 1 || s.rows > kMaxSide || s.columns < 1 || s.columns > kMaxSide) return false;
  if (s.cursor_row < 1 || s.cursor_row > s.rows || s.cursor_column < 1 ||
      s.cursor_column > s.columns)
    return false;
  // Another terminal session's or size's: its cells need not be read.
  if (like && (s.rows != like->rows || s.columns != like->columns || s.session != like->session))
    return false;
  // Only the header this program writes: no stray bytes or other spellings.
  ShadowScreen plain_header = s;
  if (shadow_header(plain_header) != header) return false;
  const size_t count = static_cast<size_t>(s.rows) * static_cast<size_t>(s.columns);
  if (bytes.size() != line_end + 1 + (partial ? 3 : 2) * count) return false;
  if (hex_sum(shadow_sum(bytes, line_end - kSumDigits)) != sum) return false;
  s.silent = silent;
  s.answered_term = answered_term;
  s.cells.resize(count);
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data()) + line_end + 1;
  std::memcpy(s.cells.data(), p, 2 * count);
  if (partial) {
    s.known.resize(count);
    bool only_digits = true;
    for (size_t i = 0; i < count; ++i) {
      const uint8_t k = p[2 * count + i];
      only_digits &= k == '0' || k == '1';
      s.known[i] = k == '1';
    }
    if (!only_digits) return false;
  }
  shadow = std::move(s);
  return true;
}

namespace {

std::string shadow_header(const ShadowScreen& s) {
  return std::string(kMagic) + " " + std::to_string(s.rows) + " " + std::to_string(s.columns) + " " +
      std::to_string(s.cursor_row) + " " + std::to_string(s.cursor_column) + " " +
      std::to_string(s.session) +
      (keepable_term(s.answered_term) ? kAnsweredMark + s.answered_term : "") +
      (s.silent ? " silent" : "") + (s.known.empty() ? "" : " partial");
}

}  // namespace

std::string format_shadow(const ShadowScreen& s) {
  const std::string header = shadow_header(s) + kSumMark + std::string(kSumDigits, '0') + "\n";
  // Sized once and filled through a pointer: this runs on every call.
  std::string out(header.size() + 2 * s.cells.size() + s.known.size(), '\0');
  char* p = out.data();
  p = std::copy(header.begin(), header.end(), p);
  std::memcpy(p, s.cells.data(), 2 * s.cells.size());
  p += 2 * s.cells.size();
  for (const uint8_t k : s.known) *p++ = static_cast<char>('0' + (k != 0));
  const size_t digits_at = header.size() - 1 - kSumDigits;
  const std::string sum = hex_sum(shadow_sum(out, digits_at));
  std::copy(sum.begin(), sum.end(), out.begin() + static_cast<long>(digits_at));
  return out;
}

bool parse_console_cells(const std::string& bytes, int rows, int columns, std::vector<Cell>& cells,
                         int& cursor_row, int& cursor_column) {
  const size_t count = static_cast<size_t>(rows) * static_cast<size_t>(columns);
  if (rows < 1 || columns < 1 || bytes.size() != 4 + 2 * count) return false;
  const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
  if (b[0] != rows || b[1] != columns || b[2] >= columns || b[3] >= rows) return false;
  cells.resize(count);
  for (size_t i = 0; i < count; ++i) cells[i] = {b[4 + 2 * i], b[5 + 2 * i]};
  cursor_column = b[2] + 1;
  cursor_row = b[3] + 1;
  return true;
}

bool load_shadow(const std::string& path, ShadowScreen& shadow, const ShadowScreen* like) {
  // Non-blocking: a FIFO planted at the path must not hang the call.
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  // Not filekit::read_open_file: one look and one read, the file being small
  // and read on every call. One that changes meanwhile is refused.
  struct stat st {};
  std::string bytes;
  ssize_t got = -1;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == getuid() &&
      st.st_size < 4 * kMaxSide * kMaxSide) {
    bytes.resize(static_cast<size_t>(st.st_size) + 1);
    do {
      got = read(fd, bytes.data(), bytes.size());
    } while (got < 0 && errno == EINTR);
  }
  close(fd);
  if (got != st.st_size) return false;
  bytes.resize(static_cast<size_t>(got));
  return parse_shadow(bytes, shadow, like);
}

namespace {

// The spare, ready to be written over from its start: a regular file of ours
// with no other name. Anything else in its place goes and a new one is made.
int open_spare(const std::string& spare, off_t& size) {
  for (const int create : {O_CREAT, O_CREAT | O_EXCL}) {
    const int fd = open(spare.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | create, 0600);
    struct stat st {};
    if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == getuid() &&
        st.st_nlink == 1) {
      size = st.st_size;
      return fd;
    }
    if (fd >= 0) close(fd);
    if (create & O_EXCL) break;
    unlink(spare.c_str());
  }
  return -1;
}

}  // namespace

// Not filekit::save_atomically: a link in the folder is replaced, not followed,
// and a scratch copy lost in a crash is not worth an fsync on every call.
bool save_shadow(const std::string& path, const ShadowScreen& shadow) {
  const std::string bytes = format_shadow(shadow);
  // A spare beside the shadow is written and the two names are exchanged: a
  // reader finds the old file or the new one, and the old one is the next
  // spare. Creating and removing a scratch file on every call cost more than
  // the rest of the save, and replacing a file by a rename makes some file
  // systems (ext4) push its data to the disk first: milliseconds. Two calls
  // writing the spare at once leave a torn file, which its sum refuses.
  const std::string spare = path + ".spare";
  off_t old_size = 0;
  const int fd = open_spare(spare, old_size);
  if (fd < 0) return false;
  const bool ok = filekit::write_all(fd, bytes) &&
                  (old_size <= static_cast<off_t>(bytes.size()) ||
                   ftruncate(fd, static_cast<off_t>(bytes.size())) == 0);
  close(fd);
  struct stat old {};
  if (ok && lstat(path.c_str(), &old) == 0 && (S_ISREG(old.st_mode) || S_ISLNK(old.st_mode)) &&
      renameat2(AT_FDCWD, spare.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0)
    return true;
  if (ok && rename(spare.c_str(), path.c_str()) == 0) return true;
  unlink(spare.c_str());
  return false;
}

}  // namespace murvan
