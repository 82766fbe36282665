/*
 * Decodes one UTF-8 character a call: ASCII passes through, two-byte characters are looked up in a
 * table, and the rest give 0. The first byte is read unchecked, so *pos must be below the text's
 * size.
 */
#include "cp437.h"

#include <cstdint>
#include <utility>

namespace vpc::detail {

namespace {

// Latin-1 letters and signs that code page 437 has.
constexpr std::pair<uint16_t, uint8_t> kCp437[] = {
    {0xC7, 128}, {0xFC, 129}, {0xE9, 130}, {0xE2, 131}, {0xE4, 132}, {0xE0, 133}, {0xE5, 134},
    {0xE7, 135}, {0xEA, 136}, {0xEB, 137}, {0xE8, 138}, {0xEF, 139}, {0xEE, 140}, {0xEC, 141},
    {0xC4, 142}, {0xC5, 143}, {0xC9, 144}, {0xE6, 145}, {0xC6, 146}, {0xF4, 147}, {0xF6, 148},
    {0xF2, 149}, {0xFB, 150}, {0xF9, 151}, {0xFF, 152}, {0xD6, 153}, {0xDC, 154}, {0xA2, 155},
    {0xA3, 156}, {0xA5, 157}, {0xE1, 160}, {0xED, 161}, {0xF3, 162}, {0xFA, 163}, {0xF1, 164},
    {0xD1, 165}, {0xAA, 166}, {0xBA, 167}, {0xBF, 168}, {0xAC, 170}, {0xBD, 171}, {0xBC, 172},
    {0xA1, 173}, {0xAB, 174}, {0xBB, 175}, {0xDF, 225}, {0xB5, 230}, {0xB1, 241}, {0xF7, 246},
    {0xB0, 248}, {0xB7, 250}, {0xB2, 253}, {0xA7, 21},  {0xB6, 20},
};

}  // namespace

uint8_t next_cp437(std::string_view s, size_t* pos) {
  const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  size_t i = *pos;
  unsigned c = b(i);
  // A stray continuation byte counts as length 1, so the position still moves on.
  size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
  // A sequence cut off by the end of the text stops there.
  if (i + len > s.size()) len = s.size() - i;
  *pos = i + len;
  if (len == 1) return c < 0x80 ? uint8_t(c) : 0;
  if (len != 2) return 0;
  // Bytes C3 A9 give (3 << 6) | 0x29 = 0xE9, which the table maps to 130.
  unsigned cp = ((c & 0x1F) << 6) | (b(i + 1) & 0x3F);
  for (auto [u, code] : kCp437)
    if (u == cp) return code;
  return 0;
}

}  // namespace vpc::detail
