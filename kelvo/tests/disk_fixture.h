#pragma once
// Writes the files of a small kelvo disk into a folder: game.dat, maps, tile
// attribute files, tile pictures, sprite lists and sprite sets, sounds.
#include <vpc/testkit.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "gfxkit_test/pcx_writer.h"

namespace disk_fixture {

struct SpriteSpec {
  int w, h;
  uint8_t colour;
};

inline void put16(std::vector<uint8_t>& v, int x) {
  v.push_back(static_cast<uint8_t>(x & 0xFF));
  v.push_back(static_cast<uint8_t>((x >> 8) & 0xFF));
}

inline std::vector<uint8_t> spriteSet(const std::vector<SpriteSpec>& sprites) {
  std::vector<uint8_t> v;
  put16(v, static_cast<int>(sprites.size()));
  for (const SpriteSpec& s : sprites) {
    put16(v, s.w);
    put16(v, s.h);
    for (int i = 0; i < 6; ++i) put16(v, i);
    // A one-pixel transparent frame around a filled body, so edges show in pictures.
    for (int y = 0; y < s.h; ++y) {
      for (int x = 0; x < s.w; ++x) {
        const bool edge = x == 0 || y == 0 || x == s.w - 1 || y == s.h - 1;
        v.push_back(edge && s.w > 2 && s.h > 2 ? 0 : s.colour);
      }
    }
  }
  return v;
}

inline void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  gfxkit_test::writeFile(path, bytes);
}

// The 57 sprites a level needs: sizes and colours by image set.
inline std::vector<SpriteSpec> standardSprites() {
  std::vector<SpriteSpec> s;
  for (int i = 0; i < 3; ++i) s.push_back({24, 20, static_cast<uint8_t>(40 + i)});   // ship
  for (int i = 0; i < 9; ++i) s.push_back({8, 8, static_cast<uint8_t>(50 + i)});     // digits
  for (int i = 0; i < 3; ++i) s.push_back({30, 10, static_cast<uint8_t>(60 + i)});   // HUD
  for (int i = 0; i < 9; ++i) s.push_back({60, 12, static_cast<uint8_t>(70 + i)});   // banners
  for (int i = 0; i < 7; ++i) s.push_back({12, 12, static_cast<uint8_t>(80 + i)});   // expl. A
  for (int i = 0; i < 3; ++i) s.push_back({4, 4, static_cast<uint8_t>(90 + i)});     // spare
  for (int i = 0; i < 9; ++i) s.push_back({16, 16, static_cast<uint8_t>(100 + i)});  // enemies
  for (int i = 0; i < 2; ++i) s.push_back({3, 5, static_cast<uint8_t>(110 + i)});    // bullets
  for (int i = 0; i < 5; ++i) s.push_back({14, 14, static_cast<uint8_t>(120 + i)});  // expl. B
  for (int i = 0; i < 7; ++i) s.push_back({18, 18, static_cast<uint8_t>(130 + i)});  // enemies 2
  s[30].w = 2;  // the shot image: 2 x 6
  s[30].h = 6;
  return s;
}

// Map of w x h with background tile (c + r) mod 20 and no foreground but one cell.
inline std::vector<uint8_t> mapFile(int w, int h) {
  std::vector<uint8_t> v;
  put16(v, w);
  put16(v, h);
  for (int c = 0; c < w; ++c) {
    for (int r = 0; r < h; ++r) v.push_back(static_cast<uint8_t>((c + r) % 20));
  }
  for (int c = 0; c < w; ++c) {
    for (int r = 0; r < h; ++r) v.push_back(c == 2 && r == h - 3 ? 1 : 200);
  }
  return v;
}

// A tile sheet picture, 16-pixel tiles of a colour each with a dark grid line, in 256 colours.
inline std::vector<uint8_t> tileSheet(int w, int h, int base) {
  std::vector<uint8_t> px(w * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int t = (y / 16) * (w / 16) + x / 16;
      px[y * w + x] = static_cast<uint8_t>(((x & 15) == 0 || (y & 15) == 0) ? 0 : base + t % 20);
    }
  }
  std::vector<gfxkit_test::Rgb> pal(256);
  for (int i = 0; i < 256; ++i) {
    pal[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>((i * 3) & 255),
              static_cast<uint8_t>(255 - i)};
  }
  pal[255] = {255, 255, 255};
  return gfxkit_test::pcx256(w, h, px, pal);
}

using TempDir = vpc::testkit::TempDir;

// A level set of n levels, all using the same files.
inline void writeLevelFiles(const TempDir& dir, int levels, int mapRows = 40) {
  std::string dat = std::to_string(levels) + "\n";
  for (int i = 0; i < levels; ++i)
    dat += "map.map back.pcx tiles.att fore.pcx none.dat sprites.lst\n";
  writeText(dir.file("game.dat"), dat);
  writeBytes(dir.file("map.map"), mapFile(22, mapRows));
  writeBytes(dir.file("tiles.att"), std::vector<uint8_t>(240, 1));
  writeBytes(dir.file("back.pcx"), tileSheet(320, 192, 20));
  writeBytes(dir.file("fore.pcx"), tileSheet(64, 112, 200));
  const auto sprites = standardSprites();
  writeBytes(dir.file("a.spr"),
             spriteSet(std::vector<SpriteSpec>(sprites.begin(), sprites.begin() + 30)));
  writeBytes(dir.file("b.spr"),
             spriteSet(std::vector<SpriteSpec>(sprites.begin() + 30, sprites.end())));
  writeText(dir.file("sprites.lst"), "2\na.spr\nb.spr\n");
  gfxkit_test::writeFile(dir.file("main.pcx"), tileSheet(320, 200, 1));
}

}  // namespace disk_fixture
