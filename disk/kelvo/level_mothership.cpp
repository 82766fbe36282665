// The tiles and map of level 5: over the mother ship.
#include <algorithm>
#include <cmath>

#include "level_themes.h"
#include "shapes.h"
#include "tile_painters.h"
#include "tile_sheet.h"

namespace kdisk {

namespace {

// Numbers the triples of mothershipPalette() in order; both lists must be changed together.
enum Ramp { kPlate, kDark, kGlow, kPipe, kCore, kVent, kGlass };

Palette mothershipPalette() {
  return pictureSet({{{{14, 10, 12}, {80, 64, 66}, {190, 170, 160}},
                      {{6, 8, 8}, {40, 48, 46}, {120, 130, 124}},
                      {{0, 30, 10}, {40, 200, 90}, {210, 255, 220}},
                      {{30, 12, 4}, {150, 80, 40}, {250, 200, 150}},
                      {{50, 0, 10}, {230, 30, 50}, {255, 230, 200}},
                      {{4, 4, 6}, {30, 28, 36}, {90, 86, 100}},
                      {{0, 20, 30}, {30, 130, 150}, {200, 250, 255}}}});
}

// Hull plates: four panels a repeat, with seams and rivets.
void paintHullPlates(Sheet& sh) {
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      double v = 0.28 + 0.12 * fractalNoise(x, y, 8, 500, 2, 32);
      // The pattern repeats every 16 pixels. The dark seam is tested first and so wins at the
      // corners; next to it comes a light edge, and the opposite side is darkened to make the
      // plate look raised.
      int px = x % 16, py = y % 16;
      if (px == 0 || py == 0)
        v = 0.1;
      else if (px == 1 || py == 1)
        v += 0.15;
      else if (px == 15 || py == 15)
        v -= 0.08;
      // Comes after the edge shading because it replaces the value: four rivets a plate, at 3 and
      // 12 both ways.
      if ((px == 3 || px == 12) && (py == 3 || py == 12)) v = 0.55;
      sh.base.set(x, y, dither(kPlate, v, x, y));
    }
  sh.finishBase();
}

// ---- details scattered over the plates -----------------------------------------------

void ventGrille(Image& d) {
  for (int y = 4; y < 12; y += 2) fillRect(d, 3, y, 12, y, pshade(kVent, 1));
}

void hatch(Image& d) {
  panel(d, 3, 3, 12, 12, kDark, 8);
  fillRect(d, 7, 5, 8, 10, pshade(kDark, 3));
}

void runningLight(Image& d) {
  paintFlat(d, ellipseMask(16, 16, 8, 8, 2.5, 2.5), pshade(kGlow, 10));
  d.set(7, 7, pshade(kGlow, 15));
}

void warningStripes(Image& d) {
  // Diagonal bands three pixels wide: sums x + y of 9 to 11 are dark, 12 to 14 bright.
  for (int y = 5; y < 11; ++y)
    for (int x = 2; x < 14; ++x)
      d.set(x, y, ((x + y) / 3) & 1 ? pshade(kVent, 2) : pshade(kPipe, 11));
}

void pipeStub(Image& d) {
  // Runs the full height of the tile, so pieces above one another join; the bright middle column
  // makes it look round.
  for (int y = 0; y < 16; ++y) {
    d.set(6, y, pshade(kPipe, 6));
    d.set(7, y, pshade(kPipe, 10));
    d.set(8, y, pshade(kPipe, 7));
  }
}

void indicatorLamps(Image& d) {
  for (int i = 0; i < 4; ++i) {
    // The third lamp takes the red core ramp, and the shades rise from 9 to 12 along the row.
    d.set(4 + i * 2, 8, pshade(i == 2 ? kCore : kGlow, 9 + i));
    d.set(4 + i * 2, 9, pshade(kDark, 2));
  }
}

using DecoPainter = void (*)(Image&);
constexpr DecoPainter kDecoPainters[] = {ventGrille,     hatch,    runningLight,
                                         warningStripes, pipeStub, indicatorLamps};

std::vector<std::vector<int>> plateDecos(Sheet& sh) {
  std::vector<std::vector<int>> decos;
  for (DecoPainter paint : kDecoPainters) {
    Image d(16, 16);
    paint(d);
    decos.push_back(sh.deco(d));
  }
  return decos;
}

// ---- stamps -------------------------------------------------------------------------

// A trench running up the hull, with lights along its floor.
Stamp trench(Sheet& sh) {
  Image trenchArt(64, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 6; x < 58; ++x) {
      double v = 0.12 + 0.06 * fractalNoise(x, y, 8, 520, 2, 32);
      // The left wall catches the light, falling from 0.45 to 0.21 over four pixels, while the
      // right one stays between 0.16 and 0.10. Both replace the floor value.
      if (x < 10) v = 0.45 - (x - 6) * 0.08;
      if (x > 53) v = 0.1 + (57 - x) * 0.02;
      trenchArt.set(x, y, dither(kDark, v, x, y));
    }
  // Lamps at rows 4 and 20 keep their spacing of 16 across stacked pieces, as 20 + 16 is row 4 of
  // the next.
  for (int y = 4; y < 32; y += 16) fillRect(trenchArt, 31, y, 32, y + 1, pshade(kGlow, 13));
  return sh.stamp(trenchArt);
}

Stamp dome(Sheet& sh, int tw, int ramp) {
  Image a(tw * 16, tw * 16);
  double c = a.w / 2.0;
  Image ring = ellipseMask(a.w, a.h, c, c, c - 2, c - 2);
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; ++x)
      if (ring.at(x, y)) a.set(x, y, pshade(kDark, 4));
  // Three pixels smaller in radius than the disc below it, which leaves a dark collar showing.
  Image m = ellipseMask(a.w, a.h, c, c, c - 5, c - 5);
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; ++x)
      if (m.at(x, y)) {
        // Brightness falls with distance from a highlight up and left of the centre. On a 32-pixel
        // dome it goes from 0.95 there to about 0.12 at the opposite rim, so the division by 1.3 c
        // keeps the value positive.
        double d = std::hypot(x + 0.5 - c * 0.75, y + 0.5 - c * 0.7) / (c * 1.3);
        a.set(x, y, dither(ramp, 0.95 - d, x, y));
      }
  return sh.stamp(a);
}

Stamp pipes(Sheet& sh) {
  Image pipeArt(64, 32);
  // Three pipes of five rows, eight apart. From top to bottom the shades are 4, 11, 9, 7 and 8, a
  // highlight just below the upper edge.
  for (int p = 0; p < 3; ++p)
    for (int x = 0; x < 64; ++x)
      for (int t = 0; t < 5; ++t)
        pipeArt.set(x, 6 + p * 8 + t, pshade(kPipe, 4 + (t == 1 ? 7 : t == 2 ? 5 : t)));
  // Clamps are drawn last to lie over the pipes; 16 pixels apart, they stay evenly spaced when
  // pieces stand side by side.
  for (int x = 8; x < 64; x += 16) fillRect(pipeArt, x, 4, x + 2, 29, pshade(kDark, 6));
  return sh.stamp(pipeArt);
}

// The reactor core near the map top: the last thing the player flies over.
Stamp reactorCore(Sheet& sh) {
  Image coreArt(96, 96);
  const double c = 48;
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 96; ++x) {
      double d = std::hypot(x + 0.5 - c, y + 0.5 - c);
      if (d > 46) continue;
      uint8_t v;
      // Three zones from the outside in: a casing fading from 0.5 to 0 at radius 46, a ring of
      // alternating segments of about a sixth of a radian, and a core falling from 1.0 at the
      // centre to about 0.06 at radius 34, before noise.
      if (d > 40)
        v = dither(kDark, 0.5 - (d - 40) / 12, x, y);
      else if (d > 34)
        v = (static_cast<int>(std::atan2(y - c, x - c) * 6) & 1) ? pshade(kPipe, 8)
                                                                 : pshade(kVent, 3);
      else
        v = dither(kCore, 1.0 - d / 36 + 0.15 * (fractalNoise(x, y, 8, 540, 2) - 0.5), x, y);
      coreArt.set(x, y, v);
    }
  return sh.stamp(coreArt);
}

// Antenna masts rising towards the player, then gantries spanning the edge.
std::vector<Stamp> masts(Sheet& sh) {
  std::vector<Stamp> fg;
  // Masts take indices 0 to 2 and gantries 3 and 4. At 4 and 8 tiles each they add up to 28, the
  // value of kForegroundTiles, so nothing here can grow without something else shrinking.
  for (int i = 0; i < 3; ++i) {
    Image a(32, 32);
    paintFlat(a, ellipseMask(32, 32, 16, 16, 9, 9), pshade(kVent, 4));
    paintFlat(a, ellipseMask(32, 32, 15, 15, 6, 6), pshade(kDark, 9));
    for (int k = 0; k < 4; ++k) {
      // Four arms at right angles, turned by 0.4 radians from one mast to the next so that they do
      // not look alike.
      double an = k * M_PI / 2 + i * 0.4;
      for (int r = 6; r < 15; ++r)
        a.set(static_cast<int>(16 + std::cos(an) * r), static_cast<int>(16 + std::sin(an) * r),
              pshade(kPipe, 9));
    }
    a.set(15, 15, pshade(kGlow, 15));
    fg.push_back(sh.foreground(a));
  }
  for (int i = 0; i < 2; ++i) {
    Image a(32, 64);
    for (int y = 0; y < 64; ++y) {
      a.set(4, y, pshade(kDark, 10));
      a.set(5, y, pshade(kDark, 6));
      a.set(26, y, pshade(kDark, 10));
      a.set(27, y, pshade(kDark, 6));
      // Rungs every eight rows match the 64-row height, so stacked gantries keep their spacing.
      if (y % 8 == 0) fillRect(a, 4, y, 27, y, pshade(kDark, 8));
    }
    a.set(4, 3 + i * 30, pshade(kCore, 14));
    fg.push_back(sh.foreground(a));
  }
  return fg;
}

}  // namespace

LevelArt mothershipLevel(int rows) {
  LevelArt art;
  art.palette = mothershipPalette();
  Sheet sh;
  paintHullPlates(sh);
  const std::vector<std::vector<int>> decos = plateDecos(sh);
  Stamp trenchStamp = trench(sh);
  std::vector<Stamp> domes = {dome(sh, 2, kGlass), dome(sh, 4, kGlass), dome(sh, 2, kGlow)};
  Stamp pipeStamp = pipes(sh);
  Stamp core = reactorCore(sh);
  std::vector<Stamp> fg = masts(sh);

  Map map(kMapColumns, rows, sh);
  Rng rng(5);
  // The core covers columns 8 to 13 and rows 2 to 7. The trenches and the scatter ranges below
  // begin at row 10 to stay clear of it.
  map.require(core, 8, 2);
  // Steps by the trench's two rows and stops where both still fit; with an odd row count the
  // bottom row gets none. At four tiles wide, columns 0 and 18 put them flush with both map edges.
  for (int r = 10; r < rows - 1; r += 2) {
    map.put(trenchStamp, 0, r);
    map.put(trenchStamp, 18, r);
  }
  map.scatter(rng, domes, rows / 6, 10, rows);
  map.scatter(rng, {pipeStamp}, rows / 8, 10, rows);
  map.sprinkle(rng, decos, 20);
  for (int r = 3; r < rows; r += rng.range(8, 14)) {
    int k = rng.range(0, 4);
    // Gantries stand over a trench at column 0 or 18. Masts start between 4 and 16, so their two
    // tiles stay on the 14 columns between the trenches.
    map.putFore(fg[k], k >= 3 ? rng.range(0, 1) * 18 : rng.range(4, 16), r);
  }
  // One gantry and one mast are fixed in the bottom eight rows, inside the opening view.
  map.putFore(fg[3], 0, rows - 7);
  map.putFore(fg[0], 15, rows - 8);
  mapsTo(art, sh, map);
  return art;
}

}  // namespace kdisk
