// The tiles and map of level 3: the asteroid belt.
#include <algorithm>
#include <cmath>

#include "level_themes.h"
#include "shapes.h"
#include "tile_painters.h"
#include "tile_sheet.h"

namespace kdisk {

LevelArt asteroidsLevel(int rows) {
  LevelArt art;
  // The names number the colour triples below in the same order, so a ramp moved in one list must
  // move in the other.
  enum { kSpace, kRock, kStone, kCrystal, kDust, kIce, kStar };
  art.palette = pictureSet({{{{4, 2, 2}, {28, 20, 16}, {80, 60, 50}},
                             {{18, 10, 6}, {110, 80, 56}, {230, 200, 160}},
                             {{10, 12, 16}, {84, 88, 96}, {210, 214, 220}},
                             {{0, 20, 24}, {20, 150, 150}, {200, 255, 250}},
                             {{16, 6, 4}, {90, 50, 30}, {190, 130, 90}},
                             {{10, 20, 40}, {100, 140, 180}, {230, 245, 255}},
                             {{20, 20, 30}, {140, 140, 170}, {255, 255, 255}}}});
  Sheet sh;
  spaceBase(sh, kSpace, 0.05, 0.3, 300);
  auto decos = starDecos(sh, kStar, 6, 310);
  // Pebbles with radii 2.5, 3.5 and 4.5; the middle one is grey stone.
  for (int k = 0; k < 3; ++k) {
    Image d(16, 16);
    rock(d, 8, 8, 2.5 + k, k == 1 ? kStone : kRock, 320 + k);
    decos.push_back(sh.deco(d));
  }
  std::vector<Stamp> rocks;
  // Pairs of width in tiles and noise seed. The radius is half the width less 2 pixels: 14, 30 or
  // 46.
  const int sizes[6][2] = {{2, 330}, {2, 331}, {2, 332}, {4, 333}, {4, 334}, {6, 335}};
  for (int i = 0; i < 6; ++i) {
    int tw = sizes[i][0];
    Image a(tw * 16, tw * 16);
    rock(a, a.w / 2.0, a.h / 2.0, a.w / 2.0 - 2, (i % 2) ? kStone : kRock, sizes[i][1]);
    rocks.push_back(sh.stamp(a));
  }
  Image crystalArt(32, 32);
  rock(crystalArt, 16, 17, 12, kStone, 340);
  for (int i = 0; i < 5; ++i) {
    // Five shards fan out around straight up (y grows downwards), 0.45 radians apart; the second
    // and fourth reach 14 pixels, the others 10.
    double a = -M_PI / 2 + (i - 2) * 0.45, len = 10 + (i % 2) * 4;
    std::vector<Pt> shard = {{16 + std::cos(a - 0.5) * 3, 16 + std::sin(a - 0.5) * 3},
                             {16 + std::cos(a) * len, 16 + std::sin(a) * len},
                             {16 + std::cos(a + 0.5) * 3, 16 + std::sin(a + 0.5) * 3}};
    Image m = polyMask(32, 32, shard);
    // Shards brighten towards the top and gain 0.2 left of the middle: at y = 6 the right half
    // gets 0.9, at y = 16 only 0.4.
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        if (m.at(x, y))
          crystalArt.set(x, y, dither(kCrystal, 0.4 + (16 - y) / 20.0 + (x < 16 ? 0.2 : 0), x, y));
  }
  Stamp crystal = sh.stamp(crystalArt);
  std::vector<Stamp> dust = {sh.stamp(nebulaArt(4, 4, kDust, 350, 0.15, 0.5)),
                             sh.stamp(nebulaArt(6, 4, kDust, 351, 0.15, 0.5))};
  // Foreground: close, dark boulders that pass over everything.
  std::vector<Stamp> near;
  // Indices 0 to 3 are two tiles wide and 4 to 7 one tile; the placement loop below relies on this
  // order.
  for (int i = 0; i < 4; ++i) {
    Image a(32, 32);
    rock(a, 16, 16, 13, kRock, 360 + i, 0.45);
    near.push_back(sh.foreground(a));
  }
  for (int i = 0; i < 4; ++i) {
    Image a(16, 16);
    rock(a, 8, 8, 6, kStone, 370 + i, 0.45);
    near.push_back(sh.foreground(a));
  }
  Map map(kMapColumns, rows, sh);
  Rng rng(3);
  // The divisions round down, so 100 rows give amounts of 2, 10, 25 and 5. The ranges for the
  // larger rocks stop 14 rows above the map's bottom, where the level begins and the view shows
  // 12.5 rows.
  map.scatter(rng, {rocks[5]}, rows / 40, 0, rows - 14);
  map.scatter(rng, {rocks[3], rocks[4]}, rows / 10, 0, rows - 14);
  map.scatter(rng, {rocks[0], rocks[1], rocks[2], crystal}, rows / 4, 0, rows);
  map.scatter(rng, dust, rows / 20, 0, rows);
  map.sprinkle(rng, decos, 25);
  for (int r = 1; r < rows; r += rng.range(6, 12)) {
    int k = rng.range(0, 7);
    // Large boulders hug the sides at column 0 or 20, where 20 + 2 just fits the 22 columns; small
    // ones may take any column.
    map.putFore(near[k], k < 4 ? rng.range(0, 1) * 20 : rng.range(0, 21), r);
  }
  // Two fixed boulders within the bottom 12 rows, so that the opening view has foreground whatever
  // the random rows were.
  map.putFore(near[0], 0, rows - 5);
  map.putFore(near[5], 19, rows - 9);
  mapsTo(art, sh, map);
  return art;
}

}  // namespace kdisk
