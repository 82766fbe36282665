/*
 * Turns pictures of palette indices into PCX files held in memory. Both encoders build a 128-byte
 * header, copy each scan line, or each of its four bit planes, into a padded line buffer, and hand
 * that buffer to the run-length coder, which appends to the output. The 256-colour form puts its
 * palette after the picture, the 16-colour form inside the header. Callers must supply at least
 * width x height indices.
 */
#include "disksupport/pcx.h"

#include <algorithm>
#include <cstddef>

namespace disksupport {

namespace {

void putWord(std::vector<uint8_t>& out, size_t at, unsigned v) {
  out[at] = static_cast<uint8_t>(v & 0xFF);
  out[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

// A byte of C0h or more cannot stand alone: it goes as a run of one.
void encodeLine(const std::vector<uint8_t>& line, std::vector<uint8_t>& out) {
  // The count has six bits, so a run stops at 63: 70 bytes of 05h become FFh 05h, then C7h 05h. A
  // lone C5h becomes C1h C5h.
  for (size_t i = 0; i < line.size();) {
    const uint8_t v = line[i];
    size_t run = 1;
    while (i + run < line.size() && run < 63 && line[i + run] == v) ++run;
    if (run > 1 || v >= 0xC0) out.push_back(static_cast<uint8_t>(0xC0 | run));
    out.push_back(v);
    i += run;
  }
}

std::vector<uint8_t> header(int bits, int planes, int width, int height, int bytesPerLine, int dpiX,
                            int dpiY) {
  // The zero fill also sets the origin words at 4 to 7, which is why the far corner is width - 1
  // and height - 1.
  std::vector<uint8_t> out(128, 0);
  out[0] = 10;  // maker
  out[1] = 5;   // version
  out[2] = 1;   // run-length encoding
  out[3] = static_cast<uint8_t>(bits);
  putWord(out, 8, static_cast<unsigned>(width - 1));
  putWord(out, 10, static_cast<unsigned>(height - 1));
  putWord(out, 12, static_cast<unsigned>(dpiX));
  putWord(out, 14, static_cast<unsigned>(dpiY));
  out[65] = static_cast<uint8_t>(planes);
  putWord(out, 66, static_cast<unsigned>(bytesPerLine));
  putWord(out, 68, 1);  // a colour palette
  return out;
}

}  // namespace

std::vector<uint8_t> encodePcx256(int width, int height, const std::vector<uint8_t>& pixels,
                                  const std::array<Rgb, 256>& palette, int dpi) {
  // A width of 101 gives 102 bytes; the pad byte stays 0 because only the first `width` entries
  // are rewritten.
  const int bytesPerLine = width + (width & 1);
  std::vector<uint8_t> out = header(8, 1, width, height, bytesPerLine, dpi, dpi);
  std::vector<uint8_t> line(static_cast<size_t>(bytesPerLine), 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) line[x] = pixels[static_cast<size_t>(y) * width + x];
    encodeLine(line, out);
  }
  out.push_back(12);  // the palette follows
  for (const Rgb& c : palette) {
    out.push_back(c.r);
    out.push_back(c.g);
    out.push_back(c.b);
  }
  return out;
}

std::vector<uint8_t> encodePcx16(int width, int height, const std::vector<uint8_t>& pixels,
                                 const std::array<Rgb, 16>& palette, int dpiX, int dpiY) {
  // A width of 101 needs 13 bytes, padded to 14.
  int bytesPerLine = (width + 7) / 8;
  bytesPerLine += bytesPerLine & 1;
  std::vector<uint8_t> out = header(1, 4, width, height, bytesPerLine, dpiX, dpiY);
  for (int c = 0; c < 16; ++c) {
    out[16 + c * 3] = palette[c].r;
    out[17 + c * 3] = palette[c].g;
    out[18 + c * 3] = palette[c].b;
  }
  std::vector<uint8_t> line(static_cast<size_t>(bytesPerLine));
  for (int y = 0; y < height; ++y)
    for (int p = 0; p < 4; ++p) {
      // Bits are only ORed in below, so the last plane's bits must be cleared first.
      std::fill(line.begin(), line.end(), 0);
      // Index 5 at x = 10 sets bit 20h of byte 1 in planes 0 and 2.
      for (int x = 0; x < width; ++x)
        if (pixels[static_cast<size_t>(y) * width + x] >> p & 1)
          line[x / 8] |= static_cast<uint8_t>(0x80 >> (x & 7));
      encodeLine(line, out);
    }
  return out;
}

}  // namespace disksupport
