#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Indexed-colour drawing surface the disk art is painted on (top row first).
namespace kdisk {

struct Image {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  Image() = default;
  Image(int width, int height, uint8_t fill = 0)
      : w(width), h(height), px(static_cast<size_t>(width) * height, fill) {}
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
  uint8_t at(int x, int y) const { return inside(x, y) ? px[y * w + x] : 0; }
  void set(int x, int y, uint8_t c) {
    if (inside(x, y)) px[y * w + x] = c;
  }
};

// Deterministic integer hash: the only source of "randomness" in the art.
uint32_t hash3(int32_t x, int32_t y, uint32_t seed);
// 0..1 from the hash.
double hashUnit(int32_t x, int32_t y, uint32_t seed);
// Smooth value noise 0..1 with lattice spacing `cell`; wraps with `period` pixels when
// period > 0 so that textures tile.
double valueNoise(double x, double y, int cell, uint32_t seed, int period = 0);
// A few octaves of value noise, 0..1.
double fractalNoise(double x, double y, int cell, uint32_t seed, int octaves, int period = 0);

// A small deterministic generator for layout choices.
struct Rng {
  uint32_t state;
  explicit Rng(uint32_t seed) : state(seed * 2654435761u + 12345u) {}
  uint32_t next();
  int range(int lo, int hi);  // inclusive
};

void fillRect(Image& img, int x0, int y0, int x1, int y1, uint8_t c);  // inclusive
void blit(Image& dst, const Image& src, int x, int y);                 // 0 transparent
Image crop(const Image& src, int x, int y, int w, int h);
// Adds a one-pixel outline in colour c around every non-zero pixel.
void outline(Image& img, uint8_t c);
Image mirrorX(const Image& src);
Image flipY(const Image& src);

// Parses a pixel grid: rows of characters, '.' transparent, other characters looked
// up in legend (pairs of character and palette index). Rows of unequal length are an
// error reported by returning an empty image.
struct LegendEntry {
  char ch;
  uint8_t index;
};
Image parseGrid(const std::string& text, const std::vector<LegendEntry>& legend);
// Mirrors a left half into a symmetric image; when odd, the last column is the axis.
Image symmetricFromHalf(const Image& half, bool odd);

}  // namespace kdisk
