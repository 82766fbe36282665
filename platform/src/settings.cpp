/*
 * Fills a Settings from the VPC_* environment variables, starting from the struct's defaults and
 * overriding only what is set. Switches and strings are taken without complaint, while a malformed
 * time limit or clock ends the read with a message.
 */
#include "settings.h"

#include "settings_input.h"

#include <cmath>
#include <cstdlib>

namespace vpc::detail {

namespace {
// A variable set to nothing counts as unset, so its default stays.
const char* env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

// A switch is off when it reads as the number 0 (" 0" too), on otherwise.
bool is_zero(const char* v) {
  // The range 0..0 makes success itself the answer; n is not read. "00" is zero, while "no" fails
  // to parse and so means on.
  long n = 1;
  return parse_integer(v, 0, 0, &n);
}

// HH:MM:SS, one or two digits each, blanks around the whole allowed.
bool parse_clock(std::string_view v, long* h, long* m, long* s) {
  const size_t a = v.find(':');
  const size_t b = a == std::string_view::npos ? a : v.find(':', a + 1);
  if (b == std::string_view::npos) return false;
  const std::string_view parts[3] = {v.substr(0, a), v.substr(a + 1, b - a - 1), v.substr(b + 1)};
  // Needed before parse_integer, which alone would also take "-0", "007" or blanks beside the
  // colons. A third colon fails here too, since it lands in the last part.
  auto two_digits = [](std::string_view p, bool lead, bool tail) {
    while (lead && !p.empty() && (p.front() == ' ' || p.front() == '\t')) p.remove_prefix(1);
    while (tail && !p.empty() && (p.back() == ' ' || p.back() == '\t')) p.remove_suffix(1);
    return !p.empty() && p.size() <= 2 && p.find_first_not_of("0123456789") == p.npos;
  };
  return two_digits(parts[0], true, false) && two_digits(parts[1], false, false) &&
         two_digits(parts[2], false, true) && parse_integer(parts[0], 0, 23, h) &&
         parse_integer(parts[1], 0, 59, m) && parse_integer(parts[2], 0, 59, s);
}
}  // namespace

bool read_settings(Settings* s, std::string* error) {
  *s = Settings{};
  if (const char* v = env("VPC_HEADLESS")) s->headless = !is_zero(v);
  if (const char* v = env("VPC_INPUT")) s->input = v;
  if (const char* v = env("VPC_SHOTS")) s->shots = v;
  if (const char* v = env("VPC_AUDIO")) s->audio = v;
  if (const char* v = env("VPC_MOUSE")) s->mouse = !is_zero(v);
  if (const char* v = env("VPC_JOYSTICK")) s->joystick = !is_zero(v);
  if (const char* v = env("VPC_LIMIT")) {
    double secs = 0;
    // The ceiling bounds the conversion below: 1e7 seconds is 1e13 microseconds.
    if (!parse_decimal(v, &secs) || !(secs > 0) || secs > 1e7) {
      *error = "VPC_LIMIT must be a positive number of seconds, not \"" + std::string(v) + "\"";
      return false;
    }
    s->limit_us = uint64_t(std::llround(secs * 1e6));
  }
  if (const char* v = env("VPC_CLOCK")) {
    long h = 0, m = 0, sec = 0;
    if (!parse_clock(v, &h, &m, &sec)) {
      *error = "VPC_CLOCK must be HH:MM:SS, not \"" + std::string(v) + "\"";
      return false;
    }
    s->clock_set = true;
    // "12:34:56" gives 43200 + 2040 + 56 = 45296; the ranges in parse_clock cap it at 86399.
    s->clock_seconds = uint32_t(h * 3600 + m * 60 + sec);
  }
  return true;
}

}  // namespace vpc::detail
