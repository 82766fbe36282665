#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Readers of the shooter's file formats, written apart from the builder so that the
// tests check the files, not the encoder against itself.
namespace kcheck {

using Bytes = std::vector<uint8_t>;
std::optional<Bytes> readFile(const std::string& path);

struct Rgb {
  int r, g, b;
};
struct Pcx {
  int x0 = 0, y0 = 0, w = 0, h = 0;
  std::vector<uint8_t> px;   // w x h, top row first
  std::vector<Rgb> palette;  // 256 entries
};
// Empty when the file is not an 8-bit single-plane RLE picture with a palette.
std::optional<Pcx> readPcx(const Bytes& b);

struct Sprite {
  int w = 0, h = 0;
  std::vector<uint8_t> px;  // bottom row first, as stored
};
std::optional<std::vector<Sprite>> readSpriteSet(const Bytes& b);

struct LevelMap {
  int w = 0, h = 0;
  std::vector<uint8_t> back, fore;  // column by column, top row first
  uint8_t backAt(int c, int r) const { return back[c * h + r]; }
  uint8_t foreAt(int c, int r) const { return fore[c * h + r]; }
};
std::optional<LevelMap> readMap(const Bytes& b);

struct Wav {
  int channels = 0, rate = 0, bits = 0;
  std::vector<uint8_t> samples;
};
std::optional<Wav> readWav(const Bytes& b);

// White-space separated words of a text file.
std::vector<std::string> words(const Bytes& b);

// Relative luminance (0..1) of a palette colour and the contrast ratio of two colours.
double luminance(Rgb c);
double contrast(Rgb a, Rgb b);

}  // namespace kcheck
