#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/actor.h"

namespace kelvo {

// The flat sprite table that the level's sprite list fills; the image sets
// (declared with the actor model) are fixed slices of it.

inline constexpr int kMaxSprites = 110;
inline constexpr int kMinSprites = 57;
inline constexpr long kMaxSpritePixels = 65535;

struct SpriteStore {
  Sprite* spriteTable[kMaxSprites] = {};
  int spriteCount = 0;    // sprites of the last load
  int spriteRecords = 0;  // records created by the first load
};
extern SpriteStore spriteStore;

// One sprite of a sprite-set file, its pixels still in the file's bytes.
struct SpriteEntry {
  int16_t width;
  int16_t height;
  int16_t kept[4];
  size_t pixelOffset;
};

// Parses a sprite-set file. Returns nullptr, or what is wrong with it.
const char* parseSpriteSet(const uint8_t* data, size_t size, std::vector<SpriteEntry>* entries);
// Parses the text of a sprite list into its file names. Returns nullptr or what is wrong.
const char* parseSpriteList(const char* text, size_t size, std::vector<std::string>* names);

// first: create the sprite records (once, at start-up); later loads reuse them.
void loadSprites(bool first);
// Copies the ten image sets out of the sprite table.
void copyImageSets();

}  // namespace kelvo
