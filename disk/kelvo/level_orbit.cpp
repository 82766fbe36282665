// The tiles and map of level 2: orbit over the burning planet.
#include <algorithm>
#include <cmath>

#include "level_themes.h"
#include "shapes.h"
#include "tile_painters.h"
#include "tile_sheet.h"

namespace kdisk {

namespace {

// The order ties these names to the rows of orbitPalette: pshade maps ramp r and shade s to index
// 128 + 16 * r + s, so kMetal, the fourth name, starts at 176. Moving a name without moving its
// row would recolour every tile painted with it.
enum Ramp { kSpace, kPlanet, kAir, kMetal, kSolar, kGold, kNebula };

// Only the seven ramps from 128 to 239 are given here; pictureSet supplies the shared colours and
// the extras. Each row holds the dark, middle and light stop of the ramp in the same place in the
// enum.
Palette orbitPalette() {
  return pictureSet({{{{0, 0, 6}, {10, 14, 40}, {60, 80, 140}},
                      {{30, 6, 0}, {150, 60, 20}, {255, 200, 110}},
                      {{10, 30, 80}, {70, 150, 230}, {230, 250, 255}},
                      {{14, 16, 24}, {90, 96, 112}, {220, 224, 235}},
                      {{4, 8, 30}, {30, 60, 150}, {150, 200, 255}},
                      {{40, 26, 0}, {170, 120, 30}, {255, 235, 150}},
                      {{10, 0, 20}, {90, 30, 110}, {230, 140, 220}}}});
}

// Height of the limb in map rows of 16 pixels, so 96 pixels. The picture's size and its place on
// the map both come from this number.
constexpr int kLimbRows = 6;

// The planet's limb across the bottom of the map: burning land under a blue rim.
Stamp planetLimb(Sheet& sh) {
  Image limb(kMapColumns * 16, kLimbRows * 16);
  // The centre lies far below the picture so that only a shallow arc shows. With a height of 96
  // the centre is at y 996, and a radius of 960 puts the top of the land at y 36, leaving room
  // above for the 14 pixels of glow.
  const double pcx = limb.w / 2.0, pcy = limb.h + 900.0, pr = 960.0;
  for (int y = 0; y < limb.h; ++y)
    for (int x = 0; x < limb.w; ++x) {
      double d = std::hypot(x + 0.5 - pcx, y + 0.5 - pcy) - pr;  // < 0 inside the planet
      if (d > 14) continue;
      if (d > 0) {
        // The glow thins out by dropping pixels as well as by darkening. At d = 7 the left side is
        // 0.5, so a pixel is set only where the Bayer threshold is under about 0.38; the rest stay
        // unset.
        if ((14 - d) / 14 > bayer(x, y) * 1.3) limb.set(x, y, dither(kAir, (14 - d) / 20, x, y));
        continue;
      }
      // Stretching y by 1.6 makes the noise change faster downwards, so the patches of land come
      // out wider than they are tall.
      double land = fractalNoise(x, y * 1.6, 32, 220, 4);
      double fire = fractalNoise(x, y * 1.6, 4, 221, 2);
      // Squaring land keeps the lowlands dark: 0.5 adds only 0.1, so with fire at 0.5 the value is
      // 0.2.
      double v = 0.1 + 0.4 * land * land + 0.12 * (fire - 0.5);
      uint8_t c = dither(kPlanet, v, x, y);
      // Scattered fires on the land, brightest where the land is highest.
      if (land > 0.55 && fire > 0.7)
        c = dither(kPlanet, 0.55 + (fire - 0.7) * 2 + (land - 0.55), x, y);
      // This must follow the fires, because it replaces land and fire alike in the outermost five
      // pixels. The value climbs from 0.5 at d = -5 to 0.75 at the edge, where the glow outside
      // takes over.
      if (d > -5) c = dither(kAir, 0.75 + d / 20, x, y);
      limb.set(x, y, c);
    }
  return sh.stamp(limb);
}

Stamp satellite(Sheet& sh) {
  Image a(32, 32);
  for (int side = 0; side < 2; ++side) {
    int x0 = side ? 21 : 1;
    panel(a, x0, 10, x0 + 9, 21, kSolar, 7);
    for (int y = 12; y < 21; y += 3)
      for (int x = x0 + 1; x < x0 + 9; ++x) a.set(x, y, pshade(kSolar, 3));
  }
  // The strut goes in before the body, which then covers its middle and leaves only the links to
  // the two panels.
  fillRect(a, 10, 15, 21, 16, pshade(kMetal, 8));
  Image body = ellipseMask(32, 32, 16, 16, 5.5, 7.5);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (body.at(x, y)) a.set(x, y, dither(kGold, 0.9 - (x + y - 16) / 30.0, x, y));
  a.set(16, 6, pshade(kAir, 15));
  a.set(16, 7, pshade(kMetal, 10));
  a.set(16, 8, pshade(kMetal, 10));
  return sh.stamp(a);
}

// A boom with photocell wings: dark cells in a gold frame, a glint across them.
Stamp solarArray(Sheet& sh) {
  Image arrayArt(64, 32);
  fillRect(arrayArt, 0, 15, 63, 16, pshade(kMetal, 9));
  for (int x = 0; x < 64; x += 8) arrayArt.set(x, 15, pshade(kMetal, 13));
  for (int i = 0; i < 4; ++i)
    for (int half = 0; half < 2; ++half) {
      // The upper wing covers rows 5 to 12 and the lower one rows 19 to 26. The boom fills rows 15
      // and 16, so the short struts below have two rows to bridge on either side.
      int x0 = 2 + i * 16, y0 = half ? 19 : 5, x1 = x0 + 11, y1 = y0 + 7;
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
          bool frame = x == x0 || x == x1 || y == y0 || y == y1;
          bool line = (x - x0) % 3 == 0 || (y - y0) % 4 == 0;
          // A diagonal three columns in from the corner is raised by four shades, from 3 to 7 on a
          // cell line and from 6 to 10 inside a cell.
          int glint = (x - x0) - (y - y0) == 3 ? 4 : 0;
          arrayArt.set(x, y, frame ? pshade(kGold, 9) : pshade(kSolar, (line ? 3 : 6) + glint));
        }
      fillRect(arrayArt, x0 + 5, half ? 17 : 13, x0 + 6, half ? 18 : 14, pshade(kMetal, 7));
    }
  return sh.stamp(arrayArt);
}

Stamp spaceStation(Sheet& sh) {
  Image station(64, 64);
  Image ring = ellipseMask(64, 64, 32, 32, 29, 29), in = ellipseMask(64, 64, 32, 32, 22, 22);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      if (ring.at(x, y) && !in.at(x, y)) {
        // The cosine peaks where the angle is -2.3, which is up and to the left because y grows
        // downwards. The value runs from 0.15 on the far side to 0.75 there.
        double v = 0.45 + 0.3 * std::cos(std::atan2(y - 32.0, x - 32.0) + 2.3);
        if ((x + y) % 9 == 0) v += 0.3;
        station.set(x, y, dither(kMetal, v, x, y));
      }
  fillRect(station, 30, 6, 33, 57, pshade(kMetal, 7));
  fillRect(station, 6, 30, 57, 33, pshade(kMetal, 7));
  // The hub is painted after both spokes, so it hides their crossing.
  Image hub = ellipseMask(64, 64, 32, 32, 8, 8);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      if (hub.at(x, y))
        station.set(x, y, dither(kMetal, 0.95 - std::hypot(x - 29.0, y - 29.0) / 14, x, y));
  for (int a = 0; a < 12; ++a) {
    // Radius 25.5 is midway between the ring's inner 22 and outer 29, so the lights sit on the
    // ring's centre line.
    int x = static_cast<int>(32 + std::cos(a * M_PI / 6) * 25.5),
        y = static_cast<int>(32 + std::sin(a * M_PI / 6) * 25.5);
    station.set(x, y, pshade(kAir, 15));
  }
  return sh.stamp(station);
}

std::vector<Stamp> debrisStamps(Sheet& sh) {
  std::vector<Stamp> debris;
  for (int i = 0; i < 2; ++i) {
    Image a(32, 32);
    rock(a, 12 + i * 6, 14, 5, kMetal, 240 + i, 0.6);
    rock(a, 24 - i * 10, 24, 3, kGold, 245 + i, 0.6);
    debris.push_back(sh.stamp(a));
  }
  return debris;
}

// Foreground: wisps of the upper atmosphere.
std::vector<Stamp> atmosphereWisps(Sheet& sh) {
  std::vector<Stamp> wisps;
  for (int i = 0; i < 5; ++i) {
    Image a(32, 32);
    cloud(a, 16, 16, 15, 9, kAir, 0.3, 0.75, 260 + i, 0.7);
    wisps.push_back(sh.foreground(a));
  }
  return wisps;
}

}  // namespace

// The art is stamped on the sheet before the map is made from it. Seed 2 is fixed, and scatter,
// sprinkle and the wisps share one generator, so an added or reordered draw changes what is placed
// after it.
LevelArt orbitLevel(int rows) {
  LevelArt art;
  art.palette = orbitPalette();
  Sheet sh;
  spaceBase(sh, kSpace, 0.02, 0.14, 200);
  auto decos = starDecos(sh, kAir, 8, 210);
  Stamp limbStamp = planetLimb(sh);
  Stamp sat = satellite(sh);
  Stamp array = solarArray(sh);
  Stamp stationStamp = spaceStation(sh);
  std::vector<Stamp> nebulae = {sh.stamp(nebulaArt(4, 4, kNebula, 230)),
                                sh.stamp(nebulaArt(4, 2, kNebula, 231))};
  std::vector<Stamp> debris = debrisStamps(sh);
  std::vector<Stamp> wisps = atmosphereWisps(sh);

  Map map(kMapColumns, rows, sh);
  Rng rng(2);
  int limbRow = rows - kLimbRows;
  // Clearing the lowest bit moves the limb up to an even row, so 95 becomes 94.
  limbRow -= limbRow & 1;
  map.put(limbStamp, 0, limbRow);
  // Division binds tighter than &, so the halved row is rounded down to even: 90 rows give 45,
  // then 44.
  map.require(stationStamp, 12, rows / 2 & ~1);
  map.require(stationStamp, 2, 20);
  map.require(stationStamp, 8, 0);  // the last station before deep space
  map.scatter(rng, {sat, array, debris[0], debris[1], debris[0]}, rows / 3, 0, limbRow - 6);
  map.scatter(rng, nebulae, rows / 12, 0, limbRow - 4);
  map.sprinkle(rng, decos, 30);
  // The wisps are 32 pixels, or two columns, wide, so the last start column is kMapColumns - 2.
  // The picks 0 to 4 match the five wisps made above.
  for (int r = 2; r < rows; r += rng.range(8, 16))
    map.putFore(wisps[rng.range(0, 4)], rng.range(0, kMapColumns - 2), r);
  map.putFore(wisps[0], 2, rows - 8);
  map.putFore(wisps[1], 17, rows - 11);
  mapsTo(art, sh, map);
  return art;
}

}  // namespace kdisk
