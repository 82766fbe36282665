#pragma once
// Small picture files for the tests: a 128-byte header and run-length lines.
#include <cstdint>
#include <functional>
#include <vector>

namespace pcx_fixture {

inline void putWord(std::vector<uint8_t>& v, size_t at, int value) {
  v[at] = static_cast<uint8_t>(value & 0xFF);
  v[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

inline std::vector<uint8_t> header(int topY, int bottomY, int planes, int bytesPerLine) {
  std::vector<uint8_t> v(128, 0);
  v[0] = 10;
  v[1] = 5;
  v[2] = 1;
  v[3] = 1;
  putWord(v, 6, topY);
  putWord(v, 8, 639);
  putWord(v, 10, bottomY);
  // A colour map that must never reach the screen.
  for (int i = 16; i < 64; ++i) v[i] = static_cast<uint8_t>(i * 5);
  v[65] = static_cast<uint8_t>(planes);
  putWord(v, 66, bytesPerLine);
  return v;
}

// Appends bytes with the run-length encoding (runs of up to 63, and every byte
// of C0h or more as a run, since it cannot stand alone).
inline void encode(std::vector<uint8_t>& out, const std::vector<uint8_t>& line) {
  size_t i = 0;
  while (i < line.size()) {
    size_t n = 1;
    while (i + n < line.size() && line[i + n] == line[i] && n < 63) ++n;
    if (n > 1 || line[i] >= 0xC0) {
      out.push_back(static_cast<uint8_t>(0xC0 + n));
      out.push_back(line[i]);
    } else {
      out.push_back(line[i]);
    }
    i += n;
  }
}

// A four-plane 640-wide picture of rows topY..bottomY; colour(x, y) gives each pixel.
inline std::vector<uint8_t> picture(int topY, int bottomY,
                                    const std::function<int(int, int)>& colour) {
  std::vector<uint8_t> v = header(topY, bottomY, 4, 80);
  for (int y = topY; y <= bottomY; ++y) {
    std::vector<uint8_t> line(320, 0);
    for (int x = 0; x < 640; ++x) {
      int c = colour(x, y);
      for (int p = 0; p < 4; ++p)
        if (c & (1 << p)) line[p * 80 + x / 8] |= static_cast<uint8_t>(0x80 >> (x & 7));
    }
    encode(v, line);
  }
  return v;
}

}  // namespace pcx_fixture
