#include "string_primitives.h"

#include <charconv>
#include <cmath>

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
  double value = 0.0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // Huge exponents saturate, tiny ones vanish.
    const bool tiny = number.find("e-") != std::string::npos;
    const bool negative = number[0] == '-';
    value = tiny ? 0.0 : (negative ? -HUGE_VAL : HUGE_VAL);
  }
  return value;
}

int16_t nearest_int(double x) {
  if (std::isnan(x)) return 0;
  // Out-of-range values saturate instead of wrapping into nonsense.
  if (x >= 32767.0) return 32767;
  if (x <= -32768.0) return -32768;
  return static_cast<int16_t>(std::nearbyint(x));  // ties go to even
}

Quoted first_quoted(const std::string& tail) {
  const std::string quote = "\"";
  const int open = find(tail, quote) + 1;
  const int close = find_from(open, tail, quote);
  return {substring(tail, open, close - open), close};
}

}  // namespace murvan
