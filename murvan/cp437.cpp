#include "cp437.h"

namespace murvan {
namespace {

void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::string cp437_to_utf8(uint8_t code) {
  std::string out;
  append_utf8(out, cp437_glyph(code));
  return out;
}

std::string utf8_to_cp437(const std::string& text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    const size_t at = i;
    const char32_t cp = vpc::next_code_point(text, &i);
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp == vpc::kNotUtf8) {
      out += text[at];
    } else {
      const int code = cp437_from_code_point(cp);
      out += code < 0 ? '?' : static_cast<char>(code);
    }
  }
  return out;
}

}  // namespace murvan
