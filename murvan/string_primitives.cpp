#include "string_primitives.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace murvan {

int find_from(int start, const std::string& text, const std::string& pattern) {
  const int length = static_cast<int>(text.size());
  if (start <= 0) return 0;
  if (pattern.empty()) return start <= length ? start : 0;
  if (start > length) return 0;
  const size_t at = text.find(pattern, static_cast<size_t>(start - 1));
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

int find(const std::string& text, const std::string& pattern) {
  return find_from(1, text, pattern);
}

std::string substring(const std::string& text, int start, int length) {
  if (start <= 0 || static_cast<size_t>(start) > text.size()) return {};
  // An unsigned 16-bit count: a negative length reaches the end.
  const size_t count = static_cast<uint16_t>(length);
  return text.substr(static_cast<size_t>(start - 1), count);
}

std::string left(const std::string& text, int n) {
  return text.substr(0, static_cast<uint16_t>(n));
}

static bool is_blank(char c) {
  return c == ' ' || c == '\0';
}

std::string trim_left(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && is_blank(text[i])) ++i;
  return text.substr(i);
}

std::string trim_right(const std::string& text) {
  size_t n = text.size();
  while (n > 0 && is_blank(text[n - 1])) --n;
  return text.substr(0, n);
}

std::string upper(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

static bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

double number_prefix(const std::string& text) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
  std::string number;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') number += '-';
    ++i;
  }
  int digits = 0;
  while (i < n && is_digit(text[i])) number += text[i++], ++digits;
  if (i < n && text[i] == '.') {
    number += text[i++];
    while (i < n && is_digit(text[i])) number += text[i++], ++digits;
  }
  if (digits == 0) return 0.0;
  if (i < n && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    size_t j = i + 1;
    std::string exponent = "e";
    if (j < n && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
    if (j < n && is_digit(text[j])) {
      while (j < n && is_digit(text[j])) exponent += text[j++];
      number += exponent;
    }
  }
  // strtod rather than from_chars: the latter pulls in the maths library,
  // a shared library more to load on every call. murvan never sets a
  // locale, so the decimal point is '.'.
  errno = 0;
  double value = std::strtod(number.c_str(), nullptr);
  // Huge exponents saturate (strtod gives the infinities); tiny ones vanish,
  // without a sign.
  if (errno == ERANGE && value == 0.0) value = 0.0;
  return value;
}

int16_t nearest_int(double x) {
  if (std::isnan(x)) return 0;
  // Out-of-range values saturate instead of wrapping into nonsense.
  if (x >= 32767.0) return 32767;
  if (x <= -32768.0) return -32768;
  // Ties go to even. By hand, not nearbyint: see number_prefix. In this
  // range the integer part and the fraction are exact.
  int n = static_cast<int>(x);
  const double fraction = x - n;
  if (fraction > 0.5 || (fraction == 0.5 && (n & 1)))
    ++n;
  else if (fraction < -0.5 || (fraction == -0.5 && (n & 1)))
    --n;
  return static_cast<int16_t>(n);
}

Quoted first_quoted(const std::string& tail) {
  const std::string quote = "\"";
  const int open = find(tail, quote) + 1;
  const int close = find_from(open, tail, quote);
  return {substring(tail, open, close - open), close};
}

}  // namespace murvan
