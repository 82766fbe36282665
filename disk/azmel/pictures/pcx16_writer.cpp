/*
 * Packs the canvas into a PCX file: a 128-byte header with the palette, then every row as four bit
 * planes, each run-length encoded by itself.
 */
#include "pcx16_writer.h"

#include <cstddef>

namespace azpic {
namespace {

// The default EGA colours, for readers that do apply the file's colour map.
constexpr uint8_t kEgaRgb[16][3] = {
    {0, 0, 0},       {0, 0, 170},    {0, 170, 0},    {0, 170, 170},  {170, 0, 0},   {170, 0, 170},
    {170, 85, 0},    {170, 170, 170}, {85, 85, 85},  {85, 85, 255},  {85, 255, 85}, {85, 255, 255},
    {255, 85, 85},   {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};

// Stores the low byte first, as PCX expects; out must already reach past at + 1.
void put16(std::vector<uint8_t>& out, size_t at, unsigned v) {
  out[at] = uint8_t(v & 0xFF);
  out[at + 1] = uint8_t(v >> 8);
}

void encodeLine(const uint8_t* line, int n, std::vector<uint8_t>& out) {
  int i = 0;
  while (i < n) {
    const uint8_t v = line[i];
    int run = 1;
    while (i + run < n && run < 63 && line[i + run] == v) ++run;
    // The two top bits mark a count, leaving six bits and so runs of at most 63. A lone byte from
    // 0xC0 up needs a count of 1, or it would be read as one. A line of 80 zeros becomes FF 00 D1
    // 00.
    if (run > 1 || v >= 0xC0) out.push_back(uint8_t(0xC0 | run));
    out.push_back(v);
    i += run;
  }
}

}  // namespace

std::vector<uint8_t> encodePcx16(const Canvas& canvas) {
  constexpr int kBpl = Canvas::kWidth / 8;
  std::vector<uint8_t> out(128, 0);
  out[0] = 10;  // manufacturer
  out[1] = 5;   // version
  out[2] = 1;   // run-length encoding
  out[3] = 1;   // bits per pixel per plane
  // The header holds the last column and row, not the size.
  put16(out, 8, Canvas::kWidth - 1);
  put16(out, 10, Canvas::kHeight - 1);
  put16(out, 12, 640);
  put16(out, 14, 480);
  for (int c = 0; c < 16; ++c)
    for (int k = 0; k < 3; ++k) out[16 + c * 3 + k] = kEgaRgb[c][k];
  out[65] = 4;
  put16(out, 66, kBpl);
  put16(out, 68, 1);
  uint8_t line[kBpl];
  for (int y = 0; y < Canvas::kHeight; ++y)
    for (int p = 0; p < 4; ++p) {
      for (int b = 0; b < kBpl; ++b) {
        uint8_t v = 0;
        for (int bit = 0; bit < 8; ++bit)
          if (canvas.at(b * 8 + bit, y) >> p & 1) v |= uint8_t(0x80 >> bit);
        line[b] = v;
      }
      encodeLine(line, kBpl, out);
    }
  return out;
}

}  // namespace azpic
