#pragma once
#include <array>
#include <cstdint>
#include <string>

// How screen bytes are written for the user's locale: UTF-8 where the locale
// is UTF-8, else the locale's own characters, with ASCII stand-ins for those
// it lacks (a frame of + - | = where there are no box-drawing characters).

namespace murvan {

class GlyphText {
 public:
  // From the environment's LC_CTYPE.
  GlyphText();
  // For a named character set (nl_langinfo's CODESET names).
  explicit GlyphText(const std::string& codeset);

  std::string text_of(uint8_t code) const;

 private:
  void fill(const std::string& codeset);
  bool utf8_ = true;
  std::array<std::string, 256> text_;  // outside UTF-8
};

// The ASCII character that stands for a screen byte where the locale has no
// character for it.
char ascii_stand_in(uint8_t code);

}  // namespace murvan
