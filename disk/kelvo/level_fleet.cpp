// The tiles and map of level 4: the enemy fleet.
#include <algorithm>
#include <cmath>

#include "level_themes.h"
#include "shapes.h"
#include "tile_painters.h"
#include "tile_sheet.h"

namespace kdisk {

LevelArt fleetLevel(int rows) {
  LevelArt art;
  enum { kSpace, kHull, kLight, kEngine, kNebula, kHull2, kStar };
  art.palette = pictureSet({{{{2, 0, 8}, {24, 8, 40}, {80, 50, 110}},
                             {{12, 16, 10}, {80, 96, 70}, {200, 214, 180}},
                             {{60, 30, 0}, {230, 150, 30}, {255, 245, 200}},
                             {{10, 20, 80}, {60, 140, 255}, {240, 250, 255}},
                             {{20, 0, 30}, {110, 30, 110}, {240, 140, 220}},
                             {{24, 8, 8}, {100, 50, 44}, {210, 160, 140}},
                             {{30, 20, 40}, {150, 130, 180}, {255, 255, 255}}}});
  Sheet sh;
  spaceBase(sh, kSpace, 0.03, 0.2, 400);
  auto decos = starDecos(sh, kStar, 7, 410);
  // Captures the sheet by reference and adds one stamp to it per call. The sizes are in tiles;
  // lights and engines share their ramps across all ships, so only hull ramp and seed tell two of
  // a size apart.
  auto ship = [&](int tw, int th, int ramp, uint32_t seed) {
    Image a(tw * 16, th * 16);
    hull(a, ramp, kLight, seed, kEngine);
    return sh.stamp(a);
  };
  Stamp capital = ship(6, 10, kHull, 420);
  std::vector<Stamp> cruisers = {ship(4, 6, kHull2, 421), ship(4, 6, kHull, 422)};
  std::vector<Stamp> frigates = {ship(2, 4, kHull, 423), ship(2, 4, kHull2, 424)};
  std::vector<Stamp> nebulae = {sh.stamp(nebulaArt(4, 4, kNebula, 430)),
                                sh.stamp(nebulaArt(6, 4, kNebula, 431))};
  std::vector<Stamp> fg;
  // Four clouds of 4 tiles and two girders of 6 come to 28, which is all of kForegroundTiles; a
  // larger or additional piece needs another one to shrink.
  for (int i = 0; i < 4; ++i) {
    Image a(32, 32);
    cloud(a, 16, 16, 15, 12, kNebula, 0.35, 0.8, 440 + i, 0.6);
    fg.push_back(sh.foreground(a));
  }
  for (int i = 0; i < 2; ++i) {  // a girder of a passing dock
    Image a(32, 48);
    for (int y = 0; y < 48; ++y) {
      for (int rail : {3, 27}) {
        a.set(rail, y, pshade(kHull2, 9));
        a.set(rail + 1, y, pshade(kHull2, 6));
      }
      // The brace moves two pixels a row: from x = 4 at row 0 to 26 at row 11, then from 28 at row
      // 12 back to 6 at row 23. The zigzag repeats after 24 rows, so it joins up when 48-row
      // pieces are stacked.
      int x = (y * 24 / 12) % 48;
      if (x < 24)
        a.set(4 + x, y, pshade(kHull2, 7));
      else
        a.set(52 - x, y, pshade(kHull2, 7));
    }
    // The lamp, at row 2 or 22, is the only difference between the two girders.
    a.set(3, 2 + i * 20, pshade(kLight, 15));
    fg.push_back(sh.foreground(a));
  }
  Map map(kMapColumns, rows, sh);
  Rng rng(4);
  // The flagship waits at the end, with two cruisers for escort.
  map.require(capital, 8, 0);
  // The escorts take columns 2-5 and 16-19 and the flagship 8-13, so the three do not overlap
  // although they share rows 4 to 9.
  map.require(cruisers[0], 2, 4);
  map.require(cruisers[1], 16, 4);
  map.scatter(rng, {capital}, rows / 45, 0, rows - 16);
  map.scatter(rng, cruisers, rows / 18, 0, rows - 10);
  map.scatter(rng, frigates, rows / 9, 0, rows);
  map.scatter(rng, nebulae, rows / 25, 0, rows);
  map.sprinkle(rng, decos, 30);
  for (int r = 1; r < rows; r += rng.range(8, 15)) {
    int k = rng.range(0, 5);
    // Girders (4 and 5) stand at column 0 or 19; clouds go up to column 20, the last where two
    // tiles fit.
    map.putFore(fg[k], k >= 4 ? rng.range(0, 1) * 19 : rng.range(0, 20), r);
  }
  // A girder and a cloud are fixed near the bottom to give the opening view some depth.
  map.putFore(fg[4], 0, rows - 8);
  map.putFore(fg[1], 16, rows - 6);
  mapsTo(art, sh, map);
  return art;
}

}  // namespace kdisk
