#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Code page 437, the PC's characters: the one table of what each byte shows,
// and Unicode text back as bytes. Header only: code that does not link the
// platform (murvan's screen rules) shares it.

namespace vpc {

// What each byte shows, as Unicode (0 and 255 show as a space).
inline constexpr std::array<char16_t, 256> kCp437 = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 0
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  //
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 16
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  //
    ' ',    '!',    '"',    '#',    '$',    '%',    '&',    '\'',    // 32
    '(',    ')',    '*',    '+',    ',',    '-',    '.',    '/',     //
    '0',    '1',    '2',    '3',    '4',    '5',    '6',    '7',     // 48
    '8',    '9',    ':',    ';',    '<',    '=',    '>',    '?',     //
    '@',    'A',    'B',    'C',    'D',    'E',    'F',    'G',     // 64
    'H',    'I',    'J',    'K',    'L',    'M',    'N',    'O',     //
    'P',    'Q',    'R',    'S',    'T',    'U',    'V',    'W',     // 80
    'X',    'Y',    'Z',    '[',    '\\',   ']',    '^',    '_',     //
    '`',    'a',    'b',    'c',    'd',    'e',    'f',    'g',     // 96
    'h',    'i',    'j',    'k',    'l',    'm',    'n',    'o',     //
    'p',    'q',    'r',    's',    't',    'u',    'v',    'w',     // 112
    'x',    'y',    'z',    '{',    '|',    '}',    '~',    0x2302,  //
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 128
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  //
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 144
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  //
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 160
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  //
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 176
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  //
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 192
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  //
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 208
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  //
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 224
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  //
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 240
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x0020,  //
};

inline char32_t cp437_glyph(uint8_t code) {
  return kCp437[code];
}

// The byte that shows code point cp, or -1 when the page has none. ASCII's
// printable characters are themselves and a no-break space is 255; the glyphs
// of the bell, backspace, line feed and carriage return are left out, as a
// typed glyph must not act as that control.
constexpr int cp437_from_code_point(char32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return int(cp);
  if (cp == 0x00A0) return 255;
  for (int code = 1; code < 255; ++code) {
    if ((code >= 0x20 && code < 0x7F) || code == 7 || code == 8 || code == 10 || code == 13)
      continue;
    if (kCp437[size_t(code)] == cp) return code;
  }
  return -1;
}

inline constexpr char32_t kNotUtf8 = 0xFFFFFFFF;

// The code point at *pos of UTF-8 text, moving *pos past it; kNotUtf8, and
// one byte on, where the bytes there are no UTF-8 sequence.
constexpr char32_t next_code_point(std::string_view s, size_t* pos) {
  const size_t i = (*pos)++;
  const auto lead = uint8_t(s[i]);
  if (lead < 0x80) return lead;
  const int extra = (lead & 0xE0) == 0xC0   ? 1
                    : (lead & 0xF0) == 0xE0 ? 2
                    : (lead & 0xF8) == 0xF0 ? 3
                                            : 0;
  if (extra == 0 || i + size_t(extra) >= s.size()) return kNotUtf8;
  char32_t cp = lead & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    const auto next = uint8_t(s[i + size_t(k)]);
    if ((next & 0xC0) != 0x80) return kNotUtf8;
    cp = (cp << 6) | (next & 0x3F);
  }
  *pos = i + size_t(extra) + 1;
  return cp;
}

// The next character of typed UTF-8 text as the byte a PC program reads:
// ASCII as it is, others through the page, 0 where it has none. A glyph of a
// control code is none: typed, it would act as that control (the arrow of 27
// as Escape, the circle of 9 as Tab). Only the section and pilcrow signs,
// which the PC's own keyboard layouts typed as 21 and 20, are taken.
constexpr uint8_t next_cp437(std::string_view utf8, size_t* pos) {
  const char32_t cp = next_code_point(utf8, pos);
  if (cp < 0x80) return uint8_t(cp);
  const int code = cp437_from_code_point(cp);
  if (code < 0 || code == 0x7F || (code < 0x20 && code != 20 && code != 21)) return 0;
  return uint8_t(code);
}

}  // namespace vpc
