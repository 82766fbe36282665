/*
 * Parses plain decimal numbers and reads whole files under a size cap, reporting refusal as false.
 * The parsers trim blanks, accept a string only if each remaining character fits their form, and
 * write the result only on success. The file reader opens first and then judges the open
 * descriptor, so the file it checks is the one it reads.
 */
#include "settings_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace vpc::detail {

namespace {

std::string_view trim_blanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

bool parse_decimal(std::string_view s, double* out) {
  s = trim_blanks(s);
  bool digits = false, point = false;
  for (char c : s) {
    if (c == '.' && !point) {
      point = true;
    } else if (is_digit(c)) {
      digits = true;
    } else {
      return false;
    }
  }
  // Refuses an empty string and a lone ".", which both pass the loop.
  if (!digits) return false;
  // Only digits and one point are left, which strtod reads as written.
  *out = std::strtod(std::string(s).c_str(), nullptr);
  return true;
}

bool parse_integer(std::string_view s, long lo, long hi, long* out) {
  s = trim_blanks(s);
  const bool negative = !s.empty() && s.front() == '-';
  if (negative) s.remove_prefix(1);
  // A lone "-" is empty by now. Eighteen digits, leading zeros counted, fit a 64-bit long.
  if (s.empty() || s.size() > 18) return false;
  long v = 0;
  for (char c : s) {
    if (!is_digit(c)) return false;
    v = v * 10 + (c - '0');
  }
  if (negative) v = -v;
  if (v < lo || v > hi) return false;
  *out = v;
  return true;
}

bool read_regular_file(const std::string& path, size_t max_bytes, std::string* out,
                       std::string* why) {
  // Non-blocking, so that opening a FIFO without a writer cannot hang.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    *why = std::strerror(errno);
    return false;
  }
  struct stat st {};
  bool ok = fstat(fd, &st) == 0;
  if (!ok) {
    *why = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    *why = "not a regular file";
    ok = false;
  } else if (static_cast<unsigned long long>(st.st_size) > max_bytes) {
    *why = "larger than " + std::to_string(max_bytes) + " bytes";
    ok = false;
  }
  // A failed open leaves out as it was; from here on it is emptied, even when a check above
  // refused the file.
  out->clear();
  char buffer[65536];
  while (ok) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *why = std::strerror(errno);
      ok = false;
    } else if (n == 0) {
      break;
    } else if (out->size() + static_cast<size_t>(n) > max_bytes) {
      // It grew while being read.
      *why = "larger than " + std::to_string(max_bytes) + " bytes";
      ok = false;
    } else {
      out->append(buffer, static_cast<size_t>(n));
    }
  }
  // Refusals and read errors come through here too, so the descriptor is still closed; after a
  // read error out may hold the part read so far.
  close(fd);
  return ok;
}

}  // namespace vpc::detail
