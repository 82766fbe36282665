#pragma once
// The game's pictures for the tests: 640 wide, rows topY..bottomY, written with
// the shared test writer.
#include <cstdint>
#include <functional>
#include <vector>

#include "gfxkit_test/pcx_writer.h"

namespace pcx_fixture {

// A colour map that must never reach the screen.
inline std::vector<gfxkit_test::Rgb> strayColourMap() {
  std::vector<gfxkit_test::Rgb> map;
  for (int i = 16; i < 64; i += 3)
    map.push_back({static_cast<uint8_t>(i * 5), static_cast<uint8_t>((i + 1) * 5),
                   static_cast<uint8_t>((i + 2) * 5)});
  return map;
}

inline std::vector<uint8_t> header(int topY, int bottomY, int planes, int bytesPerLine) {
  std::vector<uint8_t> v =
      gfxkit_test::header(1, planes, 0, topY, 640, bottomY - topY + 1, bytesPerLine);
  const std::vector<gfxkit_test::Rgb> map = strayColourMap();
  for (size_t i = 0; i < map.size(); ++i) {
    v[16 + i * 3] = map[i].r;
    v[17 + i * 3] = map[i].g;
    v[18 + i * 3] = map[i].b;
  }
  return v;
}

inline void encode(std::vector<uint8_t>& out, const std::vector<uint8_t>& line) {
  gfxkit_test::encodeLine(out, line);
}

// A four-plane picture; colour(x, y) gives each pixel.
inline std::vector<uint8_t> picture(int topY, int bottomY,
                                    const std::function<int(int, int)>& colour) {
  const int h = bottomY - topY + 1;
  std::vector<uint8_t> pixels(static_cast<size_t>(640) * h);
  for (int y = topY; y <= bottomY; ++y)
    for (int x = 0; x < 640; ++x)
      pixels[static_cast<size_t>(y - topY) * 640 + x] = static_cast<uint8_t>(colour(x, y) & 15);
  return gfxkit_test::pcx16(640, h, pixels, strayColourMap(), 0, topY);
}

}  // namespace pcx_fixture
