// The tiles and map of level 1: the burning home world.
#include <algorithm>
#include <cmath>

#include "level_themes.h"
#include "shapes.h"
#include "tile_painters.h"
#include "tile_sheet.h"

namespace kdisk {

namespace {

// The order is that of the colour triples in homeworldPalette(), each running from dark to light;
// the two lists must change together.
enum Ramp { kEarth, kConcrete, kFire, kSmoke, kAsphalt, kLava, kPad };

Palette homeworldPalette() {
  return pictureSet({{{{14, 8, 6}, {70, 44, 30}, {150, 110, 80}},
                      {{20, 18, 20}, {90, 84, 80}, {190, 180, 170}},
                      {{80, 10, 0}, {230, 100, 10}, {255, 250, 190}},
                      {{10, 10, 14}, {60, 58, 64}, {140, 136, 140}},
                      {{8, 8, 12}, {40, 40, 48}, {120, 116, 100}},
                      {{30, 0, 0}, {200, 40, 0}, {255, 200, 60}},
                      {{10, 16, 30}, {70, 90, 120}, {200, 220, 240}}}});
}

void paintGround(Sheet& sh) {
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // For noise between 0 and 1 the value stays between 0.12 and 0.40, which keeps the ground
      // darker than what stands on it.
      double v = 0.12 + 0.28 * fractalNoise(x, y, 16, 11, 3, 32);
      sh.base.set(x, y, dither(kEarth, v, x, y));
    }
  // Called only after the whole 32 x 32 base is painted.
  sh.finishBase();
}

// ---- details scattered over the ground; `variant` tells two of a kind apart ----

void glowingCrack(Image& d, int variant) {
  double yy = 8;
  for (int x = 1; x < 15; ++x) {
    // A random walk of at most 1.1 pixels a column. The fraction is kept in yy, so small steps add
    // up instead of being lost to rounding; the variant changes the hash and with it the path.
    yy += (hashUnit(x, variant, 3) - 0.5) * 2.2;
    int y = static_cast<int>(yy);
    d.set(x, y, pshade(kLava, 11 + (x & 1) * 3));
    d.set(x, y + 1, pshade(kLava, 6));
  }
}

void rubble(Image& d, int) {
  rock(d, 5, 6, 3, kConcrete, 40);
  rock(d, 11, 10, 2.5, kConcrete, 41);
}

void embers(Image& d, int) {
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // The factor 1.4 flattens the patch to an ellipse. Embers thin out from a threshold of 0.55
      // at the centre to about 0.12 at the rim; past r = 4.9 it drops below 0.2, so only the
      // brighter fire pixels remain there.
      double r = std::hypot(x - 7.5, (y - 8.5) * 1.4);
      double v = hashUnit(x, y, 50);
      if (r < 6 && v < 0.55 - r / 14) d.set(x, y, pshade(v < 0.2 ? kFire : kLava, v < 0.2 ? 8 : 6));
    }
}

void scorchMark(Image& d, int) {
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // Within 1.2 pixels of the centre the threshold is at least 1 and the mark is solid; at the
      // rim it has dropped to 0.2 and breaks up into specks.
      double r = std::hypot(x - 7.5, y - 7.5);
      if (r < 6 && hashUnit(x, y, 60) < 1.2 - r / 6) d.set(x, y, pshade(kEarth, 0));
    }
}

void burntTree(Image& d, int) {
  const uint8_t bark = pshade(kSmoke, 2);
  for (int i = 0; i < 6; ++i) d.set(8, 4 + i, bark);
  d.set(7, 5, bark);
  d.set(6, 4, bark);
  d.set(9, 6, bark);
  d.set(10, 5, bark);
  d.set(8, 10, pshade(kFire, 10));
}

using DecoPainter = void (*)(Image&, int variant);
// The position in this table is passed as the variant, so the two cracks get 0 and 1 and differ.
// Moving them changes their shape; the other painters ignore the number.
constexpr DecoPainter kDecoPainters[] = {glowingCrack, glowingCrack, rubble,
                                         embers,       scorchMark,   burntTree};

std::vector<std::vector<int>> groundDecos(Sheet& sh) {
  std::vector<std::vector<int>> decos;
  int variant = 0;
  for (DecoPainter paint : kDecoPainters) {
    Image d(16, 16);
    paint(d, variant++);
    decos.push_back(sh.deco(d));
  }
  return decos;
}

// ---- stamps -------------------------------------------------------------------------

Stamp road(Sheet& sh, bool vertical, bool horizontal) {
  Image a(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // The carriageway is 24 pixels wide, 4 to 27, in a piece of two by two tiles; pixels on
      // neither street stay unset.
      bool onV = vertical && x >= 4 && x < 28, onH = horizontal && y >= 4 && y < 28;
      if (!onV && !onH) continue;
      double v = 0.25 + 0.2 * fractalNoise(x, y, 8, 70, 2, 32);
      // The kerb is left out where the other street runs through, so a crossing stays open: at x =
      // 4 there is a kerb at y = 2 but none at y = 10.
      bool edge =
          (vertical && (x == 4 || x == 27) && !onH) || (horizontal && (y == 4 || y == 27) && !onV);
      a.set(x, y, edge ? pshade(kConcrete, 6) : dither(kAsphalt, v, x, y));
    }
  // A dashed centre line on straight pieces.
  if (vertical != horizontal)
    for (int i = 2; i < 30; ++i) {
      // Dashes cover 5-9, 15-19 and 25-29, five pixels on and five off inside a piece.
      if (!((i / 5) & 1)) continue;
      if (vertical) {
        a.set(15, i, pshade(kConcrete, 9));
        a.set(16, i, pshade(kConcrete, 8));
      } else {
        a.set(i, 15, pshade(kConcrete, 9));
        a.set(i, 16, pshade(kConcrete, 8));
      }
    }
  // Blast damage on the tarmac.
  for (int i = 0; i < 3; ++i) {
    // Both centres lie between 8 and 23, so even the second pixel at cx + 1 stays on the
    // carriageway. The two flags feed the hash to vary the damage between the three kinds of
    // piece.
    int cx = 8 + static_cast<int>(hashUnit(i, vertical, 71) * 16),
        cy = 8 + static_cast<int>(hashUnit(horizontal, i, 72) * 16);
    if (!a.at(cx, cy)) continue;
    a.set(cx, cy, pshade(kAsphalt, 0));
    a.set(cx + 1, cy, pshade(kAsphalt, 1));
  }
  return sh.stamp(a);
}

Stamp building(Sheet& sh, int tw, int th, uint32_t seed, int roof) {
  Image a(tw * 16, th * 16);
  // The margins leave room for the shadow, which is shifted by 3 and so ends exactly on the last
  // pixel: for 32 pixels x1 is 28 and the shadow reaches 31.
  int x0 = 3, y0 = 3, x1 = a.w - 4, y1 = a.h - 4;
  // Shadow, walls, roof: glass towers get a grid of windows, concrete blocks vents.
  fillRect(a, x0 + 3, y0 + 3, x1 + 3, y1 + 3, pshade(kEarth, 0));
  panel(a, x0, y0, x1, y1, roof, 6);
  if (roof == kPad) {
    for (int y = y0 + 2; y < y1 - 1; y += 3)
      for (int x = x0 + 2; x < x1 - 1; x += 3) {
        a.set(x, y, pshade(kPad, 9));
        a.set(x + 1, y, pshade(kPad, 3));
      }
  } else {
    for (int y = y0 + 3; y < y1 - 2; y += 6)
      for (int x = x0 + 3; x < x1 - 2; x += 6) panel(a, x, y, x + 3, y + 3, roof, 4);
  }
  Rng rng(seed);
  // One hole per tile of area, so a 2 x 2 building gets four and a 4 x 4 one sixteen.
  for (int i = 0; i < tw * th; ++i) {  // burnt holes with fire inside
    int cx = rng.range(x0 + 5, x1 - 5), cy = rng.range(y0 + 6, y1 - 4);
    Image hole = ellipseMask(a.w, a.h, cx + 0.5, cy + 0.5, 3.5, 3);
    // The mask has the size of the whole picture, so one index serves both. The hole is darkened
    // before the flames are drawn, or it would wipe them out.
    for (int k = 0; k < a.w * a.h; ++k)
      if (hole.px[k]) a.px[k] = pshade(kSmoke, 1);
    flames(a, cx + 0.5, cy + 1.5, 3.2, kFire, seed + i);
  }
  return sh.stamp(a);
}

Stamp crater(Sheet& sh, int tw, uint32_t seed) {
  Image a(tw * 16, tw * 16);
  double c = a.w / 2.0, r = a.w / 2.0 - 2;
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; ++x) {
      // Distance is scaled so that 1 is the rim, then shifted by up to 0.125 of noise to make the
      // outline ragged.
      double dx = x + 0.5 - c, dy = y + 0.5 - c, d = std::hypot(dx, dy) / r;
      d += (fractalNoise(x, y, 8, seed, 2) - 0.5) * 0.25;
      if (d > 1.0) continue;
      // The raised rim is lit from the upper right: at d = 0.9 it gets about 0.88 there and 0.12
      // at the lower left. The bowl is shaded differently, darkest near the middle and lighter to
      // the lower right.
      double v = d > 0.8 ? 0.5 + (dx - dy) / r * 0.3 : 0.05 + 0.5 * d * d + (dx + dy) / r * 0.15;
      a.set(x, y, dither(kEarth, v, x, y));
      // Molten rock replaces the earth just painted, fading from 0.8 at the centre to 0.2 at d =
      // 0.3.
      if (d < 0.3) a.set(x, y, dither(kLava, 0.8 - d * 2, x, y));
    }
  return sh.stamp(a);
}

// The launch pad the fighter lifts off from.
Stamp launchPad(Sheet& sh) {
  Image padArt(96, 64);
  panel(padArt, 2, 2, 93, 61, kPad, 5);
  for (int y = 6; y < 58; ++y)
    for (int x = 6; x < 90; ++x)
      padArt.set(x, y, dither(kPad, 0.25 + 0.1 * fractalNoise(x, y, 8, 95, 2), x, y));
  // Lamps sit on rows 4 and 59, in the frame outside the area filled above, so the order of the
  // two loops does not matter.
  for (int i = 0; i < 96; i += 6) {
    padArt.set(i + 3, 4, pshade(kFire, 14));
    padArt.set(i + 3, 59, pshade(kFire, 14));
  }
  // A disc of radius 22 less one of radius 19 leaves a ring three pixels wide.
  Image ring = ellipseMask(96, 64, 48, 32, 22, 22), inner = ellipseMask(96, 64, 48, 32, 19, 19);
  for (int k = 0; k < 96 * 64; ++k)
    if (ring.px[k] && !inner.px[k]) padArt.px[k] = pshade(kConcrete, 11);
  // Two uprights and a crossbar form an H centred in the ring.
  fillRect(padArt, 38, 22, 41, 42, pshade(kConcrete, 11));
  fillRect(padArt, 54, 22, 57, 42, pshade(kConcrete, 11));
  fillRect(padArt, 42, 31, 53, 33, pshade(kConcrete, 11));
  return sh.stamp(padArt);
}

// Foreground: drifting smoke.
std::vector<Stamp> smokeClouds(Sheet& sh) {
  std::vector<Stamp> smoke;
  for (int i = 0; i < 4; ++i) {
    Image a(32, 32);
    cloud(a, 16, 16, 15, 13, kSmoke, 0.15, 0.55, 100 + i, 0.9);
    smoke.push_back(sh.foreground(a));
  }
  // The fifth cloud, index 4, is three tiles wide; the placement code must allow for it.
  Image a(48, 32);
  cloud(a, 24, 16, 23, 13, kSmoke, 0.1, 0.5, 110, 0.9);
  smoke.push_back(sh.foreground(a));
  return smoke;
}

}  // namespace

LevelArt homeworldLevel(int rows) {
  LevelArt art;
  art.palette = homeworldPalette();
  Sheet sh;
  paintGround(sh);
  const std::vector<std::vector<int>> decos = groundDecos(sh);
  Stamp roadV = road(sh, true, false), roadH = road(sh, false, true), roadX = road(sh, true, true);
  std::vector<Stamp> buildings = {
      building(sh, 2, 2, 80, kConcrete), building(sh, 2, 2, 81, kEarth),
      building(sh, 2, 4, 82, kPad),      building(sh, 4, 2, 83, kConcrete),
      building(sh, 4, 4, 84, kPad),      building(sh, 2, 2, 85, kPad),
      building(sh, 4, 2, 86, kEarth)};
  std::vector<Stamp> craters = {crater(sh, 2, 90), crater(sh, 2, 91), crater(sh, 4, 92)};
  Stamp pad = launchPad(sh);
  std::vector<Stamp> smoke = smokeClouds(sh);

  Map map(kMapColumns, rows, sh);
  Rng rng(1);
  int padRow = rows - 6;
  // Streets are laid in two-row pieces from row 0, so the pad has to start on an even row to line
  // up: 101 rows give 95, lowered to 94.
  padRow -= padRow & 1;
  map.require(pad, 6, padRow);
  map.require(pad, 6, 0);  // and the spaceport at the city edge, where the level ends
  // Streets: two avenues up the map and cross streets every dozen rows, meeting the pads.
  for (int r = 0; r < rows - 1; r += 2) {
    // True for rows 4, 18, 32 and so on; the first cross street runs directly below the upper pad,
    // which covers rows 0 to 3. The pads' columns 6 to 11 lie between the avenues at 4 and 16.
    bool cross = (r % 14) == 4;
    for (int c : {4, 16}) map.tryPut(cross ? roadX : roadV, c, r);
    if (cross)
      for (int c = 0; c < kMapColumns; c += 2)
        if (c != 4 && c != 16) map.tryPut(roadH, c, r);
  }
  // The range for buildings ends two rows above the starting pad, while craters may use the whole
  // map.
  map.scatter(rng, buildings, rows / 2, 0, padRow - 2);
  map.scatter(rng, craters, rows / 6, 0, rows);
  map.sprinkle(rng, decos, 18);
  // The last column drawn is 19, so that the three-tile cloud still ends at the right edge, 19 + 3
  // = 22; stopping at rows - 2 leaves room for its two rows.
  for (int r = 2; r < rows - 2; r += rng.range(7, 13))
    map.putFore(smoke[rng.range(0, static_cast<int>(smoke.size()) - 1)],
                rng.range(0, kMapColumns - 3), r);
  map.putFore(smoke[0], 1, rows - 4);
  map.putFore(smoke[4], 16, rows - 9);
  mapsTo(art, sh, map);
  return art;
}

}  // namespace kdisk
