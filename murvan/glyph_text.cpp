/*
 * Turns a code page 437 screen byte into the text that shows it in the user's locale. A GlyphText
 * settles the character set once, in its constructor: for UTF-8 the table stays empty and text_of
 * converts on the spot, for other sets fill converts all 256 bytes ahead and text_of looks them
 * up. Bytes the set cannot hold fall back to ascii_stand_in.
 */
#include "glyph_text.h"

#include <iconv.h>
#include <langinfo.h>

#include <cctype>
#include <clocale>
#include <cstdlib>

#include "cp437.h"

namespace murvan {

char ascii_stand_in(uint8_t code) {
  if (code >= 0x20 && code < 0x7F) return static_cast<char>(code);
  const char32_t cp = cp437_glyph(code);
  // Box drawing: corners and crossings, then the lines by direction.
  if (cp >= 0x2500 && cp <= 0x257F) {
    static const char32_t kHorizontal[] = {0x2500, 0x2501, 0x2550};
    static const char32_t kVertical[] = {0x2502, 0x2503, 0x2551};
    for (const char32_t h : kHorizontal)
      if (cp == h) return cp == 0x2550 ? '=' : '-';
    for (const char32_t v : kVertical)
      if (cp == v) return '|';
    // Neither a plain horizontal nor a plain vertical: corners, tees and crossings all become a
    // plus.
    return '+';
  }
  if (cp >= 0x2580 && cp <= 0x259F) return '#';  // blocks and shades
  if (cp == 0x25A0) return '#';
  if (cp == 0x00A0 || cp == ' ') return ' ';
  static const struct {
    char32_t cp;
    char ascii;
  } kLook[] = {{0x2191, '^'}, {0x2193, 'v'}, {0x2192, '>'}, {0x2190, '<'}, {0x25BA, '>'},
               {0x25C4, '<'}, {0x25B2, '^'}, {0x25BC, 'v'}, {0x2022, '*'}, {0x00B7, '.'},
               {0x2219, '.'}, {0x221A, 'v'}, {0x00F7, '/'}, {0x00B1, '+'}, {0x2248, '~'}};
  for (const auto& l : kLook)
    if (l.cp == cp) return l.ascii;
  return '?';
}

namespace {

bool names_utf8(const char* name) {
  std::string lower;
  for (const char* c = name; *c; ++c) lower += static_cast<char>(std::tolower(*c));
  return lower.find("utf-8") != std::string::npos || lower.find("utf8") != std::string::npos;
}

}  // namespace

GlyphText::GlyphText() {
  // The locale's name says UTF-8 in all but odd set-ups: loading the locale
  // would cost a call more than the rest of a short one.
  const char* name = nullptr;
  // The first variable that is set and not empty decides; an empty LC_ALL is passed over.
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    name = std::getenv(variable);
    if (name && *name) break;
  }
  if (name && *name && names_utf8(name)) return;
  std::setlocale(LC_CTYPE, "");
  fill(nl_langinfo(CODESET));
}

std::string GlyphText::text_of(uint8_t code) const {
  return utf8_ ? cp437_to_utf8(code) : text_[code];
}

GlyphText::GlyphText(const std::string& codeset) {
  fill(codeset);
}

void GlyphText::fill(const std::string& codeset) {
  utf8_ = names_utf8(codeset.c_str());
  if (utf8_) return;
  for (int code = 0; code < 256; ++code) text_[code] = cp437_to_utf8(static_cast<uint8_t>(code));
  const iconv_t to_locale = iconv_open(codeset.c_str(), "UTF-8");
  for (int code = 0; code < 256; ++code) {
    std::string& text = text_[code];
    std::string out(8, '\0');
    size_t done = 0;
    if (to_locale != reinterpret_cast<iconv_t>(-1)) {
      // Back to the initial shift state, so that the byte before, converted or failed, has no
      // effect on this one.
      iconv(to_locale, nullptr, nullptr, nullptr, nullptr);
      char* in = text.data();
      size_t in_left = text.size();
      char* at = out.data();
      size_t out_left = out.size();
      if (iconv(to_locale, &in, &in_left, &at, &out_left) != static_cast<size_t>(-1) &&
          in_left == 0)
        done = out.size() - out_left;
    }
    if (done > 0)
      text = out.substr(0, done);
    else
      text = std::string(1, ascii_stand_in(static_cast<uint8_t>(code)));
  }
  if (to_locale != reinterpret_cast<iconv_t>(-1)) iconv_close(to_locale);
}

}  // namespace murvan
