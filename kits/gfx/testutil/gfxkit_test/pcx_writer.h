/*
 * Builds each file image in a byte vector: header() lays down the first 128 bytes, then each scan
 * line is assembled with its planes one after another and passed through encodeLine. The 16-colour
 * palette goes into the header before the pixels, the 256-colour one is appended after them, and
 * the 24-bit form has none. writeFile puts finished bytes on disk.
 */
#pragma once
// Writes small PCX pictures for tests: 8 bits in one plane with the palette at
// the end, 1 bit in four planes with the palette in the header, or 24-bit
// colour in three planes.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace gfxkit_test {

struct Rgb {
  uint8_t r, g, b;
};

inline void putWord(std::vector<uint8_t>& out, size_t at, unsigned v) {
  out[at] = static_cast<uint8_t>(v & 0xFF);
  out[at + 1] = static_cast<uint8_t>(v >> 8);
}

// Run-length encodes one scan line's bytes (runs kept inside the line).
inline void encodeLine(std::vector<uint8_t>& out, const std::vector<uint8_t>& line) {
  size_t i = 0;
  while (i < line.size()) {
    size_t run = 1;
    while (i + run < line.size() && line[i + run] == line[i] && run < 63) ++run;
    // A lone byte with both top bits set would read back as a run count, so it is written as a run
    // of 1: 0xC5 becomes 0xC1 0xC5. Runs stop at 63, the most six bits hold, so 100 equal bytes
    // become runs of 63 and 37.
    if (run > 1 || (line[i] & 0xC0) == 0xC0) {
      out.push_back(static_cast<uint8_t>(0xC0 | run));
    }
    out.push_back(line[i]);
    i += run;
  }
}

inline std::vector<uint8_t> header(int bits, int planes, int left, int top, int w, int h,
                                   int bytesPerLine) {
  std::vector<uint8_t> out(128, 0);
  out[0] = 0x0A;
  out[1] = 5;
  out[2] = 1;
  out[3] = static_cast<uint8_t>(bits);
  putWord(out, 4, left);
  putWord(out, 6, top);
  putWord(out, 8, left + w - 1);
  putWord(out, 10, top + h - 1);
  out[65] = static_cast<uint8_t>(planes);
  putWord(out, 66, bytesPerLine);
  out[68] = 1;
  return out;
}

// pixels: w * h indices, top row first.
inline std::vector<uint8_t> pcx256(int w, int h, const std::vector<uint8_t>& pixels,
                                   const std::vector<Rgb>& palette, int left = 0, int top = 0) {
  // Lines are padded to an even length, so width 5 is stored as 6 bytes.
  const int bpl = w + (w & 1);
  std::vector<uint8_t> out = header(8, 1, left, top, w, h, bpl);
  for (int y = 0; y < h; ++y) {
    std::vector<uint8_t> line(bpl, 0);
    for (int x = 0; x < w; ++x) line[x] = pixels[y * w + x];
    encodeLine(out, line);
  }
  out.push_back(0x0C);
  // Missing entries become black, so 768 bytes follow the marker whatever the palette's size, and
  // a decoder can find it by counting back from the end.
  for (int i = 0; i < 256; ++i) {
    const Rgb c = i < static_cast<int>(palette.size()) ? palette[i] : Rgb{0, 0, 0};
    out.push_back(c.r);
    out.push_back(c.g);
    out.push_back(c.b);
  }
  return out;
}

// pixels: w * h indices 0..15, top row first.
inline std::vector<uint8_t> pcx16(int w, int h, const std::vector<uint8_t>& pixels,
                                  const std::vector<Rgb>& palette, int left = 0, int top = 0) {
  int bpl = (w + 7) / 8;
  bpl += bpl & 1;
  std::vector<uint8_t> out = header(1, 4, left, top, w, h, bpl);
  for (int i = 0; i < 16 && i < static_cast<int>(palette.size()); ++i) {
    out[16 + i * 3] = palette[i].r;
    out[17 + i * 3] = palette[i].g;
    out[18 + i * 3] = palette[i].b;
  }
  for (int y = 0; y < h; ++y) {
    std::vector<uint8_t> line(bpl * 4, 0);
    for (int p = 0; p < 4; ++p) {
      for (int x = 0; x < w; ++x) {
        // Index 5 sets the pixel's bit in planes 0 and 2.
        if (pixels[y * w + x] & (1 << p)) line[p * bpl + x / 8] |= 0x80 >> (x & 7);
      }
    }
    encodeLine(out, line);
  }
  return out;
}

// colour(x, y) for each pixel.
template <typename ColourAt>
std::vector<uint8_t> pcx24(int w, int h, ColourAt colour) {
  const int bpl = w + (w & 1);
  std::vector<uint8_t> out = header(8, 3, 0, 0, w, h, bpl);
  // Reused for every row; the padding byte of an odd width is never written and stays 0.
  std::vector<uint8_t> line(static_cast<size_t>(bpl) * 3, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Rgb c = colour(x, y);
      line[x] = c.r;
      line[bpl + x] = c.g;
      line[2 * bpl + x] = c.b;
    }
    encodeLine(out, line);
  }
  return out;
}

inline bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first in the test so that it runs even after a short write.
  return std::fclose(f) == 0 && ok;
}

}  // namespace gfxkit_test
