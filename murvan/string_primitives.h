#pragma once
#include <cstdint>
#include <string>

// Byte-string helpers whose edge behaviour the argument parsers rely on.
// Positions are 1-based; 0 means "not found" or "none".

namespace murvan {

int find_from(int start, const std::string& text, const std::string& pattern);
int find(const std::string& text, const std::string& pattern);
std::string substring(const std::string& text, int start, int length);
std::string left(const std::string& text, int n);
std::string trim_left(const std::string& text);
std::string trim_right(const std::string& text);
std::string upper(const std::string& text);
double number_prefix(const std::string& text);
int16_t nearest_int(double x);

struct Quoted {
  std::string text;
  int close = 0;  // position of the closing quote, 0 when there is none
};
Quoted first_quoted(const std::string& tail);

}  // namespace murvan
