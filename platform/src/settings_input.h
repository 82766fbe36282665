#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// How the platform reads what its settings name: numbers in one form, files
// only when they are regular files, so that a device, a FIFO or a folder
// named by mistake is refused at once instead of hanging or being misread.

namespace vpc::detail {

// A decimal number, blanks around it allowed: "5", " 2.5 ", ".5". No sign,
// exponent or other base.
bool parse_decimal(std::string_view s, double* out);
// A decimal integer in lo..hi, blanks around it and a leading '-' allowed.
bool parse_integer(std::string_view s, long lo, long hi, long* out);

// Far above any real script: the longest test scripts are a few kilobytes.
inline constexpr size_t kMaxScriptBytes = 16u << 20;

// The whole regular file at path, at most max_bytes; otherwise false and
// why (for a message after the file's name).
bool read_regular_file(const std::string& path, size_t max_bytes, std::string* out,
                       std::string* why);

}  // namespace vpc::detail
