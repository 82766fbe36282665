#pragma once
// The built disk read back through the programs' own loaders (the game's
// parsers, the graphics kit's PCX decoder, the sound kit's WAV decoder), as
// plain values for the disk tests. The one place that knows where the game
// keeps what it parsed.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace diskcheck {

using Bytes = std::vector<uint8_t>;
// The whole file; empty when it cannot be read.
std::optional<Bytes> readFile(const std::string& path);

struct Rgb {
  int r, g, b;
};
struct Picture {
  int w = 0, h = 0;
  std::vector<uint8_t> px;   // w x h, top row first
  std::vector<Rgb> palette;  // 256 entries
  bool colours256 = false;
};
std::optional<Picture> loadPicture(const Bytes& file);

// One level of game.dat: map, background tiles, attributes, foreground tiles,
// unused, sprite list.
using LevelNames = std::vector<std::string>;
std::optional<std::vector<LevelNames>> loadLevelList(const Bytes& file);
std::optional<std::vector<std::string>> loadSpriteList(const Bytes& file);

struct Sprite {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
};
std::optional<std::vector<Sprite>> loadSpriteSet(const Bytes& file);

struct LevelMap {
  int w = 0, h = 0;
  std::vector<uint8_t> back, fore;  // [column * h + row]
  uint8_t backAt(int c, int r) const { return back[c * h + r]; }
  uint8_t foreAt(int c, int r) const { return fore[c * h + r]; }
};
std::optional<LevelMap> loadMap(const Bytes& file);

struct Sound {
  int rate = 0;
  std::vector<int16_t> samples;  // mono
};
std::optional<Sound> loadSound(const Bytes& file);

// Whether the game ends level `level` (0-based) when its wave clock reaches `clock`.
bool gameEndsLevelAt(int level, int clock);

}  // namespace diskcheck
