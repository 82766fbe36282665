#pragma once
// A headless page memory with a made-up tile sheet and map, for the tests of
// the tile map, actor drawing and the frame loop.
#include <gfxkit/gfx.h>
#include <vpc/lifecycle.h>
#include <vpc/video.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/actor.h"
#include "engine/tile_map.h"

using namespace kelvo;

namespace play_fixture {

inline void startPlatform() {
  static bool started = false;
  if (started) return;
  setenv("VPC_HEADLESS", "1", 1);
  vpc::init("kelvo-test");
  started = true;
}

inline uint8_t backgroundPixel(int tile, int x, int y) {
  return static_cast<uint8_t>((tile * 7 + x * 3 + y * 5) % 250 + 1);
}
// Foreground tiles are half transparent, in a checkerboard.
inline uint8_t foregroundPixel(int tile, int x, int y) {
  return ((x + y) & 1) ? 0 : static_cast<uint8_t>(251 + tile % 4);
}

inline uint8_t* at(int x, int y) {
  return vpc::pixels() + y * vpc::mem_width() + x;
}

inline void paintTileSheet() {
  for (int t = 0; t < 240; ++t) {
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        *at((t % 20) * 16 + x, 480 + (t / 20) * 16 + y) = backgroundPixel(t, x, y);
      }
    }
  }
  for (int f = 0; f < 28; ++f) {
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        *at(320 + (f % 2) * 16 + x, 480 + (f / 2) * 16 + y) = foregroundPixel(f, x, y);
      }
    }
  }
}

// Background cell (c, r) holds (c + 3 r) mod 240; foreground only where given.
inline void makeMap(int w, int h) {
  std::memset(tileMap.backgroundLayer, 0, sizeof tileMap.backgroundLayer);
  std::memset(tileMap.foregroundLayer, 0xFF, sizeof tileMap.foregroundLayer);
  for (int c = 0; c < w; ++c) {
    for (int r = 0; r < h; ++r) tileMap.backgroundLayer[c * kMapRows + r] = (c + 3 * r) % 240;
  }
  tileMap.mapWidth = static_cast<int16_t>(w);
  tileMap.mapHeight = static_cast<int16_t>(h);
  view.viewLimitX = static_cast<int16_t>((w - 20) * 16);
  view.viewLimitY = static_cast<int16_t>(h * 16 - 200);
}

inline void resetView() {
  view = {};
}

// A fresh page memory with the sheet painted and a map of w x h tiles.
inline void setUpPlay(int w = 22, int h = 100) {
  startPlatform();
  gfx_set_mode(20);
  gfx_set_page_size(kSurfaceWidth, kSurfaceHeight);
  gfx_set_clip(0, 351, 0, 726);
  gfx_set_transparent(1);
  gfx_set_retrace_wait(false);
  paintTileSheet();
  resetView();
  makeMap(w, h);
}

// The 352 x 240 pixels of the page whose top row is given.
inline std::vector<uint8_t> page(int top) {
  return std::vector<uint8_t>(at(0, top), at(0, top) + 352 * 240);
}

// A sprite of one colour with its own storage.
struct SolidSprite {
  std::vector<uint8_t> pixels;
  Sprite sprite{};
  SolidSprite(int w, int h, uint8_t colour) : pixels(w * h, colour) {
    sprite.bitmap = pixels.data();
    sprite.width = static_cast<int16_t>(w);
    sprite.height = static_cast<int16_t>(h);
  }
};

}  // namespace play_fixture
