/*
 * Passes file bytes to the game's parsers and the kits' decoders and copies what they yield into
 * plain values. The level list and the map are left by their parsers in the shared `levels` and
 * `tileMap`, so those loaders copy them out straight after parsing, before another parse can
 * replace them. The other loaders get their results through local objects. A refused file gives an
 * empty optional.
 */
#include "game_loaders.h"

#include <gfxkit/pcx.h>
#include <sndkit/wav.h>

#include <fstream>
#include <iterator>

#include "engine/tile_map.h"
#include "engine/wave_scripts.h"
#include "front/game_data.h"
#include "front/sprite_loader.h"
#include "front/startup.h"

namespace diskcheck {

using namespace kelvo;

// An existing file of no bytes gives an empty vector, not an empty optional.
std::optional<Bytes> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::optional<Picture> loadPicture(const Bytes& file) {
  PcxImage image;
  if (!decodePcx(file.data(), file.size(), &image)) return std::nullopt;
  Picture p;
  p.w = image.width;
  p.h = image.height;
  p.px = image.pixels;
  p.colours256 = image.kind == PcxKind::colours256;
  for (const auto& c : image.palette) p.palette.push_back({c[0], c[1], c[2]});
  return p;
}

std::optional<std::vector<LevelNames>> loadLevelList(const Bytes& file) {
  // The game's parsers return a pointer that is null on success, so anything else counts as a
  // refusal.
  if (parseLevelList(reinterpret_cast<const char*>(file.data()), file.size()) != nullptr)
    return std::nullopt;
  std::vector<LevelNames> list(static_cast<size_t>(levels.levelCount));
  for (int l = 0; l < levels.levelCount; ++l)
    for (int n = 0; n < kNamesPerLevel; ++n) list[l].push_back(levels.levelTable[l][n]);
  return list;
}

std::optional<std::vector<std::string>> loadSpriteList(const Bytes& file) {
  std::vector<std::string> names;
  if (parseSpriteList(reinterpret_cast<const char*>(file.data()), file.size(), &names) != nullptr)
    return std::nullopt;
  return names;
}

std::optional<std::vector<Sprite>> loadSpriteSet(const Bytes& file) {
  std::vector<SpriteEntry> entries;
  if (parseSpriteSet(file.data(), file.size(), &entries) != nullptr) return std::nullopt;
  std::vector<Sprite> sprites;
  for (const SpriteEntry& e : entries) {
    // The entry holds an offset into the file, and the pixels are copied so that the sprite
    // outlives `file`.
    const uint8_t* px = file.data() + e.pixelOffset;
    sprites.push_back({e.width, e.height, Bytes(px, px + e.width * e.height)});
  }
  return sprites;
}

std::optional<LevelMap> loadMap(const Bytes& file) {
  if (parseMapFile(file.data(), file.size()) != nullptr) return std::nullopt;
  LevelMap m;
  m.w = tileMap.mapWidth;
  m.h = tileMap.mapHeight;
  for (int c = 0; c < m.w; ++c)
    for (int r = 0; r < m.h; ++r) {
      // The game's columns lie kMapRows apart whatever the map's height. Pushing only `h` rows of
      // each column packs them, so that the copy is indexed as c * h + r.
      m.back.push_back(tileMap.backgroundLayer[c * kMapRows + r]);
      m.fore.push_back(tileMap.foregroundLayer[c * kMapRows + r]);
    }
  return m;
}

std::optional<Sound> loadSound(const Bytes& file) {
  WavSound wav;
  if (!decodeWav(file.data(), file.size(), &wav)) return std::nullopt;
  return Sound{wav.rate, wav.samples};
}

bool gameEndsLevelAt(int level, int clock) {
  // The clock is narrowed to 16 bits for the game, so values above 32767 do not arrive unchanged.
  return levelEndReached(level, static_cast<int16_t>(clock));
}

}  // namespace diskcheck
