#include "level_art.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "shapes.h"

namespace kdisk {

// ---- the clock the map height is made for -----------------------------------------

int levelEndClock(int level) {
  static const int kEnd[5] = {2600, 4635, 5460, 6900, 7401};
  return kEnd[std::clamp(level, 0, 5 - 1)];
}

int levelRows(int endClock) {
  // The play clock runs at 8 x 1193182 / 65536 ticks a second; frames come at 70 Hz.
  // The wave clock steps when its accumulator passes 2, the scroll when its passes 4.
  const double tickRate = 8.0 * 1193182.0 / 65536.0;
  long long prevTicks = 0;
  int wave = 0, waveAcc = 0, scrollAcc = 0, scrolled = 0;
  for (long frame = 1; wave < endClock; ++frame) {
    long long ticks = static_cast<long long>(frame / 70.0 * tickRate);
    int elapsed = static_cast<int>(ticks - prevTicks);
    prevTicks = ticks;
    if (elapsed == 0) elapsed = 1;
    waveAcc += elapsed;
    if (waveAcc > 2) waveAcc = 0, ++wave;
    scrollAcc += elapsed;
    if (scrollAcc > 4) scrollAcc = 0, ++scrolled;
  }
  // The view shows 200 rows and reaches the top about two seconds before the end.
  return (scrolled + 200 - 48) / 16;
}

namespace {

const double kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
double bayer(int x, int y) {
  return (kBayer[y & 3][x & 3] + 0.5) / 16.0;
}

// A value 0..1 as a dithered shade of a picture ramp.
uint8_t dither(int ramp, double v, int x, int y) {
  int s = static_cast<int>(std::floor(std::clamp(v, 0.0, 1.0) * 15.0 + bayer(x, y)));
  return pshade(ramp, s);
}

// ---- tile bookkeeping ------------------------------------------------------------------

struct Stamp {
  int tw = 0, th = 0;
  std::vector<int> ids;  // row by row
};

struct Sheet {
  std::vector<Image> tiles;
  Image base{32, 32};  // the ground, repeating every two tiles each way
  int baseId[4] = {};
  Image fgSheet{64, 112};
  int fgCount = 0;

  int add(const Image& t) {
    for (size_t i = 0; i < tiles.size(); ++i)
      if (tiles[i].px == t.px) return static_cast<int>(i);
    tiles.push_back(t);
    return static_cast<int>(tiles.size()) - 1;
  }
  void finishBase() {
    for (int p = 0; p < 4; ++p) baseId[p] = add(crop(base, (p & 1) * 16, (p >> 1) * 16, 16, 16));
  }
  // A 16 x 16 detail over each of the four ground tiles.
  std::vector<int> deco(const Image& d) {
    std::vector<int> ids;
    for (int p = 0; p < 4; ++p) {
      Image t = crop(base, (p & 1) * 16, (p >> 1) * 16, 16, 16);
      blit(t, d, 0, 0);
      ids.push_back(add(t));
    }
    return ids;
  }
  // Art of tw x th tiles over the ground; placed at even columns and rows only, so
  // its edges meet the ground it was painted on.
  Stamp stamp(const Image& art) {
    Stamp s;
    s.tw = art.w / 16, s.th = art.h / 16;
    for (int j = 0; j < s.th; ++j)
      for (int i = 0; i < s.tw; ++i) {
        Image t = crop(base, (i & 1) * 16, (j & 1) * 16, 16, 16);
        blit(t, crop(art, i * 16, j * 16, 16, 16), 0, 0);
        s.ids.push_back(add(t));
      }
    return s;
  }
  Stamp foreground(const Image& art) {
    Stamp s;
    s.tw = art.w / 16, s.th = art.h / 16;
    for (int j = 0; j < s.th; ++j)
      for (int i = 0; i < s.tw; ++i) {
        int f = fgCount++;
        int x = f < 14 ? (f & 1) * 16 : 32 + ((f - 14) & 1) * 16;
        int y = (f < 14 ? f : f - 14) / 2 * 16;
        Image t = crop(art, i * 16, j * 16, 16, 16);
        for (int yy = 0; yy < 16; ++yy)
          for (int xx = 0; xx < 16; ++xx) fgSheet.set(x + xx, y + yy, t.px[yy * 16 + xx]);
        s.ids.push_back(f);
      }
    return s;
  }
};

struct Map {
  int w, h;
  std::vector<std::vector<uint8_t>> back, fore;
  std::vector<std::vector<uint8_t>> used;
  const Sheet* sheet;
  Map(int width, int height, const Sheet& s)
      : w(width),
        h(height),
        back(width, std::vector<uint8_t>(height)),
        fore(width, std::vector<uint8_t>(height, kNoForeground)),
        used(width, std::vector<uint8_t>(height)),
        sheet(&s) {
    for (int c = 0; c < w; ++c)
      for (int r = 0; r < h; ++r)
        back[c][r] = static_cast<uint8_t>(s.baseId[(r & 1) * 2 + (c & 1)]);
  }
  bool fits(const Stamp& s, int c, int r) const {
    if (c < 0 || r < 0 || c + s.tw > w || r + s.th > h || (c & 1) || (r & 1)) return false;
    for (int j = 0; j < s.th; ++j)
      for (int i = 0; i < s.tw; ++i)
        if (used[c + i][r + j]) return false;
    return true;
  }
  void put(const Stamp& s, int c, int r) {
    for (int j = 0; j < s.th; ++j)
      for (int i = 0; i < s.tw; ++i)
        if (c + i < w && r + j < h) {
          back[c + i][r + j] = static_cast<uint8_t>(s.ids[j * s.tw + i]);
          used[c + i][r + j] = 1;
        }
  }
  bool tryPut(const Stamp& s, int c, int r) {
    if (!fits(s, c, r)) return false;
    put(s, c, r);
    return true;
  }
  void putFore(const Stamp& s, int c, int r) {
    for (int j = 0; j < s.th; ++j)
      for (int i = 0; i < s.tw; ++i)
        if (c + i >= 0 && c + i < w && r + j >= 0 && r + j < h)
          fore[c + i][r + j] = static_cast<uint8_t>(s.ids[j * s.tw + i]);
  }
  // Scatters stamps over rows r0..r1 (about `count` of them).
  void scatter(Rng& rng, const std::vector<Stamp>& kinds, int count, int r0, int r1) {
    for (int n = 0, tries = 0; n < count && tries < count * 40; ++tries) {
      const Stamp& s = kinds[rng.range(0, static_cast<int>(kinds.size()) - 1)];
      int c = rng.range(0, (w - s.tw) / 2) * 2,
          r = rng.range(r0 / 2, std::max(r0, r1 - s.th) / 2) * 2;
      if (tryPut(s, c, r)) ++n;
    }
  }
  // Details on free ground cells, with a chance per cell.
  void sprinkle(Rng& rng, const std::vector<std::vector<int>>& decos, int percent) {
    for (int c = 0; c < w; ++c)
      for (int r = 0; r < h; ++r)
        if (!used[c][r] && rng.range(0, 99) < percent) {
          const auto& d = decos[rng.range(0, static_cast<int>(decos.size()) - 1)];
          back[c][r] = static_cast<uint8_t>(d[(r & 1) * 2 + (c & 1)]);
        }
  }
};

// ---- painters ---------------------------------------------------------------------------

// A lumpy lit rock: asteroids, boulders, rubble.
void rock(Image& img, double cx, double cy, double r, int ramp, uint32_t seed,
          double bright = 0.75) {
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      double a = std::atan2(dy, dx);
      double edge = r * (0.8 + 0.25 * valueNoise(a * 6 + 20, 3, 1, seed) +
                         0.1 * valueNoise(a * 15 + 40, 1, 1, seed + 1));
      double d = std::sqrt(dx * dx + dy * dy);
      if (d > edge) continue;
      double nx = dx / edge, ny = dy / edge;
      double nz = std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny));
      double light = std::clamp(-0.5 * nx - 0.6 * ny + 0.6 * nz, 0.0, 1.0);
      double tex = fractalNoise(x, y, 4, seed + 5, 2) - 0.5;
      double v = 0.08 + bright * light + 0.25 * tex;
      img.set(x, y, dither(ramp, v, x, y));
    }
  // A few craters: a dark bowl with a lit lower rim.
  Rng rng(seed);
  for (int i = 0; i < static_cast<int>(r / 4); ++i) {
    double a = rng.range(0, 628) / 100.0, dist = rng.range(0, 60) / 100.0 * r * 0.7;
    double ccx = cx + std::cos(a) * dist, ccy = cy + std::sin(a) * dist,
           cr = 1.5 + rng.range(0, 10) / 10.0 * r * 0.18;
    for (int y = static_cast<int>(ccy - cr - 1); y <= ccy + cr + 1; ++y)
      for (int x = static_cast<int>(ccx - cr - 1); x <= ccx + cr + 1; ++x) {
        double dx = x + 0.5 - ccx, dy = y + 0.5 - ccy, d = std::sqrt(dx * dx + dy * dy);
        if (d > cr || !img.at(x, y)) continue;
        img.set(x, y, dither(ramp, dy > cr * 0.4 ? 0.55 : 0.1, x, y));
      }
  }
}

void flames(Image& img, double cx, double cy, double size, int fireRamp, uint32_t seed) {
  for (int y = static_cast<int>(cy - size * 2); y <= cy + size; ++y)
    for (int x = static_cast<int>(cx - size); x <= cx + size; ++x) {
      double dx = (x + 0.5 - cx) / size, dy = (y + 0.5 - cy) / size;
      double n = fractalNoise(x, y, 4, seed, 2);
      double shape =
          1 - (dx * dx * (dy < 0 ? 1.6 : 1) + (dy < 0 ? dy * dy * 0.35 : dy * dy)) - 0.5 * n;
      if (shape <= 0) continue;
      // Kept below the ramp's white-yellow top, which belongs to the player's shots.
      img.set(x, y, dither(fireRamp, std::min(0.72, 0.3 + shape * 0.9), x, y));
    }
}

// Soft-edged cloud: solid middle, dithered rim that lets the picture below through.
void cloud(Image& img, double cx, double cy, double rx, double ry, int ramp, double lo, double hi,
           uint32_t seed, double density = 1.0) {
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      double n = fractalNoise(x, y, 8, seed, 3);
      double v = (1 - std::sqrt(dx * dx + dy * dy)) * 1.6 + (n - 0.5) * 1.2;
      if (v * density <= bayer(x, y)) continue;
      img.set(x, y, dither(ramp, lo + (hi - lo) * std::clamp(n * 0.7 + v * 0.3, 0.0, 1.0), x, y));
    }
}

void stars(Image& img, uint32_t seed, int count, int ramp) {
  Rng rng(seed);
  for (int i = 0; i < count; ++i) {
    int x = rng.range(1, img.w - 2), y = rng.range(1, img.h - 2), b = rng.range(0, 9);
    if (b >= 8) {
      img.set(x, y, pshade(ramp, 15));
      img.set(x - 1, y, pshade(ramp, 9)), img.set(x + 1, y, pshade(ramp, 9));
      img.set(x, y - 1, pshade(ramp, 9)), img.set(x, y + 1, pshade(ramp, 9));
    } else {
      img.set(x, y, pshade(ramp, 6 + b));
    }
  }
}

// Bevelled panel in a picture ramp.
void panel(Image& img, int x0, int y0, int x1, int y1, int ramp, int s) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      int v = s;
      if (y == y0 || x == x0)
        v = s + 3;
      else if (y == y1 || x == x1)
        v = s - 3;
      img.set(x, y, pshade(ramp, v));
    }
}

// A ship hull seen from above, nose down; windows and panel lines in the light ramp.
void hull(Image& img, int ramp, int lightRamp, uint32_t seed, int engineRamp) {
  const int w = img.w, h = img.h;
  std::vector<Pt> left = {{w * 0.5 - w * 0.28, 2},
                          {w * 0.08, h * 0.18},
                          {w * 0.02, h * 0.55},
                          {w * 0.22, h * 0.8},
                          {w * 0.5 - 2.0, h - 1.0}};
  Image m = polyMask(w, h, mirrored(left, w));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!m.at(x, y)) continue;
      double across = std::abs(x + 0.5 - w / 2.0) / (w / 2.0);
      double v = 0.55 - 0.35 * across * across + 0.15 * (fractalNoise(x, y, 8, seed, 2) - 0.5);
      if (x < w / 2 && !m.at(x - 2, y)) v += 0.25;
      if (x > w / 2 && !m.at(x + 2, y)) v -= 0.2;
      if (y % 12 == 0 || (x - w / 2) % 10 == 0) v -= 0.12;  // plating seams
      img.set(x, y, dither(ramp, v, x, y));
    }
  Rng rng(seed);
  for (int i = 0; i < w * h / 90; ++i) {
    int x = rng.range(4, w - 5), y = rng.range(6, h - 8);
    if (m.at(x - 2, y) && m.at(x + 2, y) && m.at(x, y + 2)) {
      img.set(x, y, pshade(lightRamp, 14));
      img.set(x + 1, y, pshade(lightRamp, 9));
    }
  }
  // Bridge tower and engine glow at the stern (the top: the ship flies down).
  Image tower = polyMask(
      w, h, {{w * 0.38, h * 0.3}, {w * 0.62, h * 0.3}, {w * 0.58, h * 0.5}, {w * 0.42, h * 0.5}});
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (tower.at(x, y)) {
        bool rim = !tower.at(x - 1, y) || !tower.at(x, y - 1);
        img.set(x, y, dither(ramp, rim ? 0.9 : 0.7 - (y - h * 0.3) / h, x, y));
      }
  for (int e = 0; e < 3; ++e) {
    double ex = w * (0.3 + 0.2 * e);
    for (int y = 0; y < 5; ++y)
      for (int x = static_cast<int>(ex - 3); x <= ex + 3; ++x)
        if (m.at(x, y + 3) || y < 3)
          img.set(x, y, dither(engineRamp, 1.0 - y * 0.12 - std::abs(x - ex) * 0.1, x, y));
  }
}

void mapsTo(LevelArt& art, const Sheet& sheet, const Map& map) {
  art.background = Image(320, 192);
  for (size_t t = 0; t < sheet.tiles.size(); ++t)
    blit(art.background, sheet.tiles[t], (t % 20) * 16, (t / 20) * 16);
  // Ground tiles may contain colour 0 nowhere; structures count as solid.
  art.attributes.assign(kTileSheetTiles, 0);
  for (size_t t = 4; t < sheet.tiles.size() && t < kTileSheetTiles; ++t) art.attributes[t] = 1;
  art.foreground = sheet.fgSheet;
  art.tilesUsed = static_cast<int>(sheet.tiles.size());
  art.foregroundUsed = sheet.fgCount;
  art.back = map.back;
  art.fore = map.fore;
}

// ---- level 1: the burning home world ---------------------------------------------------

LevelArt homeworld(int rows) {
  LevelArt art;
  enum { kEarth, kConcrete, kFire, kSmoke, kAsphalt, kLava, kPad };
  art.palette = pictureSet({{{{14, 8, 6}, {70, 44, 30}, {150, 110, 80}},
                             {{20, 18, 20}, {90, 84, 80}, {190, 180, 170}},
                             {{80, 10, 0}, {230, 100, 10}, {255, 250, 190}},
                             {{10, 10, 14}, {60, 58, 64}, {140, 136, 140}},
                             {{8, 8, 12}, {40, 40, 48}, {120, 116, 100}},
                             {{30, 0, 0}, {200, 40, 0}, {255, 200, 60}},
                             {{10, 16, 30}, {70, 90, 120}, {200, 220, 240}}}});
  Sheet sh;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      double v = 0.12 + 0.28 * fractalNoise(x, y, 16, 11, 3, 32);
      sh.base.set(x, y, dither(kEarth, v, x, y));
    }
  sh.finishBase();
  std::vector<std::vector<int>> decos;
  for (int k = 0; k < 6; ++k) {
    Image d(16, 16);
    if (k == 0 || k == 1) {  // glowing cracks
      double yy = 8;
      for (int x = 1; x < 15; ++x) {
        yy += (hashUnit(x, k, 3) - 0.5) * 2.2;
        int y = static_cast<int>(yy);
        d.set(x, y, pshade(kLava, 11 + (x & 1) * 3));
        d.set(x, y + 1, pshade(kLava, 6));
      }
    } else if (k == 2) {  // rubble
      rock(d, 5, 6, 3, kConcrete, 40);
      rock(d, 11, 10, 2.5, kConcrete, 41);
    } else if (k == 3) {  // smouldering embers
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
          double r = std::hypot(x - 7.5, (y - 8.5) * 1.4);
          double v = hashUnit(x, y, 50);
          if (r < 6 && v < 0.55 - r / 14)
            d.set(x, y, pshade(v < 0.2 ? kFire : kLava, v < 0.2 ? 8 : 6));
        }
    } else if (k == 4) {  // scorch mark
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
          double r = std::hypot(x - 7.5, y - 7.5);
          if (r < 6 && hashUnit(x, y, 60) < 1.2 - r / 6) d.set(x, y, pshade(kEarth, 0));
        }
    } else {  // burnt tree
      for (int i = 0; i < 6; ++i) d.set(8, 4 + i, pshade(kSmoke, 2));
      d.set(7, 5, pshade(kSmoke, 2)), d.set(6, 4, pshade(kSmoke, 2)),
          d.set(9, 6, pshade(kSmoke, 2)), d.set(10, 5, pshade(kSmoke, 2));
      d.set(8, 10, pshade(kFire, 10));
    }
    decos.push_back(sh.deco(d));
  }
  auto road = [&](bool vertical, bool horizontal) {
    Image a(32, 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        bool onV = vertical && x >= 4 && x < 28, onH = horizontal && y >= 4 && y < 28;
        if (!onV && !onH) continue;
        double v = 0.25 + 0.2 * fractalNoise(x, y, 8, 70, 2, 32);
        bool edge = (vertical && (x == 4 || x == 27) && !onH) ||
                    (horizontal && (y == 4 || y == 27) && !onV);
        a.set(x, y, edge ? pshade(kConcrete, 6) : dither(kAsphalt, v, x, y));
      }
    if (vertical != horizontal)
      for (int i = 2; i < 30; ++i)
        if ((i / 5) & 1) {
          if (vertical)
            a.set(15, i, pshade(kConcrete, 9)), a.set(16, i, pshade(kConcrete, 8));
          else
            a.set(i, 15, pshade(kConcrete, 9)), a.set(i, 16, pshade(kConcrete, 8));
        }
    // Blast damage on the tarmac.
    for (int i = 0; i < 3; ++i) {
      int cx = 8 + static_cast<int>(hashUnit(i, vertical, 71) * 16),
          cy = 8 + static_cast<int>(hashUnit(horizontal, i, 72) * 16);
      if (a.at(cx, cy)) a.set(cx, cy, pshade(kAsphalt, 0)), a.set(cx + 1, cy, pshade(kAsphalt, 1));
    }
    return sh.stamp(a);
  };
  Stamp roadV = road(true, false), roadH = road(false, true), roadX = road(true, true);
  auto building = [&](int tw, int th, uint32_t seed, int roof) {
    Image a(tw * 16, th * 16);
    int x0 = 3, y0 = 3, x1 = a.w - 4, y1 = a.h - 4;
    // Shadow, walls, roof: glass towers get a grid of windows, concrete blocks vents.
    fillRect(a, x0 + 3, y0 + 3, x1 + 3, y1 + 3, pshade(kEarth, 0));
    panel(a, x0, y0, x1, y1, roof, 6);
    if (roof == kPad) {
      for (int y = y0 + 2; y < y1 - 1; y += 3)
        for (int x = x0 + 2; x < x1 - 1; x += 3)
          a.set(x, y, pshade(kPad, 9)), a.set(x + 1, y, pshade(kPad, 3));
    } else {
      for (int y = y0 + 3; y < y1 - 2; y += 6)
        for (int x = x0 + 3; x < x1 - 2; x += 6) panel(a, x, y, x + 3, y + 3, roof, 4);
    }
    Rng rng(seed);
    for (int i = 0; i < tw * th; ++i) {  // burnt holes with fire inside
      int cx = rng.range(x0 + 5, x1 - 5), cy = rng.range(y0 + 6, y1 - 4);
      Image hole = ellipseMask(a.w, a.h, cx + 0.5, cy + 0.5, 3.5, 3);
      for (int k = 0; k < a.w * a.h; ++k)
        if (hole.px[k]) a.px[k] = pshade(kSmoke, 1);
      flames(a, cx + 0.5, cy + 1.5, 3.2, kFire, seed + i);
    }
    return sh.stamp(a);
  };
  std::vector<Stamp> buildings = {building(2, 2, 80, kConcrete), building(2, 2, 81, kEarth),
                                  building(2, 4, 82, kPad),      building(4, 2, 83, kConcrete),
                                  building(4, 4, 84, kPad),      building(2, 2, 85, kPad),
                                  building(4, 2, 86, kEarth)};
  auto crater = [&](int tw, uint32_t seed) {
    Image a(tw * 16, tw * 16);
    double c = a.w / 2.0, r = a.w / 2.0 - 2;
    for (int y = 0; y < a.h; ++y)
      for (int x = 0; x < a.w; ++x) {
        double dx = x + 0.5 - c, dy = y + 0.5 - c, d = std::hypot(dx, dy) / r;
        d += (fractalNoise(x, y, 8, seed, 2) - 0.5) * 0.25;
        if (d > 1.0) continue;
        double v = d > 0.8 ? 0.5 + (dx - dy) / r * 0.3 : 0.05 + 0.5 * d * d + (dx + dy) / r * 0.15;
        a.set(x, y, dither(kEarth, v, x, y));
        if (d < 0.3) a.set(x, y, dither(kLava, 0.8 - d * 2, x, y));
      }
    return sh.stamp(a);
  };
  std::vector<Stamp> craters = {crater(2, 90), crater(2, 91), crater(4, 92)};
  // The launch pad the fighter lifts off from.
  Image padArt(96, 64);
  panel(padArt, 2, 2, 93, 61, kPad, 5);
  for (int y = 6; y < 58; ++y)
    for (int x = 6; x < 90; ++x)
      padArt.set(x, y, dither(kPad, 0.25 + 0.1 * fractalNoise(x, y, 8, 95, 2), x, y));
  for (int i = 0; i < 96; i += 6)
    padArt.set(i + 3, 4, pshade(kFire, 14)), padArt.set(i + 3, 59, pshade(kFire, 14));
  {
    Image ring = ellipseMask(96, 64, 48, 32, 22, 22), inner = ellipseMask(96, 64, 48, 32, 19, 19);
    for (int k = 0; k < 96 * 64; ++k)
      if (ring.px[k] && !inner.px[k]) padArt.px[k] = pshade(kConcrete, 11);
    fillRect(padArt, 38, 22, 41, 42, pshade(kConcrete, 11));
    fillRect(padArt, 54, 22, 57, 42, pshade(kConcrete, 11));
    fillRect(padArt, 42, 31, 53, 33, pshade(kConcrete, 11));
  }
  Stamp pad = sh.stamp(padArt);
  // Foreground: drifting smoke.
  std::vector<Stamp> smoke;
  for (int i = 0; i < 4; ++i) {
    Image a(32, 32);
    cloud(a, 16, 16, 15, 13, kSmoke, 0.15, 0.55, 100 + i, 0.9);
    smoke.push_back(sh.foreground(a));
  }
  {
    Image a(48, 32);
    cloud(a, 24, 16, 23, 13, kSmoke, 0.1, 0.5, 110, 0.9);
    smoke.push_back(sh.foreground(a));
  }

  Map map(kMapColumns, rows, sh);
  Rng rng(1);
  // Streets: two avenues up the map and cross streets every dozen rows.
  for (int r = 0; r < rows - 1; r += 2) {
    bool cross = (r % 14) == 4;
    for (int c : {4, 16}) map.put(cross ? roadX : roadV, c, r);
    if (cross)
      for (int c = 0; c < kMapColumns; c += 2)
        if (c != 4 && c != 16) map.put(roadH, c, r);
  }
  int padRow = rows - 6;
  padRow -= padRow & 1;
  map.put(pad, 6, padRow);
  map.scatter(rng, buildings, rows / 2, 0, padRow - 2);
  map.scatter(rng, craters, rows / 6, 0, rows);
  map.sprinkle(rng, decos, 18);
  for (int r = 2; r < rows - 2; r += rng.range(7, 13))
    map.putFore(smoke[rng.range(0, static_cast<int>(smoke.size()) - 1)],
                rng.range(0, kMapColumns - 3), r);
  map.putFore(smoke[0], 1, rows - 4);
  map.putFore(smoke[4], 16, rows - 9);
  mapsTo(art, sh, map);
  return art;
}

// ---- space levels share a starfield ground -------------------------------------------

void spaceBase(Sheet& sh, int ramp, double lo, double hi, uint32_t seed) {
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      sh.base.set(x, y, dither(ramp, lo + (hi - lo) * fractalNoise(x, y, 16, seed, 3, 32), x, y));
  sh.finishBase();
}

std::vector<std::vector<int>> starDecos(Sheet& sh, int starRamp, int n, uint32_t seed) {
  std::vector<std::vector<int>> decos;
  for (int k = 0; k < n; ++k) {
    Image d(16, 16);
    stars(d, seed + k, 1 + k % 3, starRamp);
    decos.push_back(sh.deco(d));
  }
  return decos;
}

Image nebulaArt(int tw, int th, int ramp, uint32_t seed, double lo = 0.1, double hi = 0.45) {
  Image a(tw * 16, th * 16);
  cloud(a, a.w / 2.0, a.h / 2.0, a.w / 2.0 - 1, a.h / 2.0 - 1, ramp, lo, hi, seed, 0.8);
  return a;
}

// ---- level 2: orbit over the burning planet ---------------------------------------------

LevelArt orbit(int rows) {
  LevelArt art;
  enum { kSpace, kPlanet, kAir, kMetal, kSolar, kGold, kNebula };
  art.palette = pictureSet({{{{0, 0, 6}, {10, 14, 40}, {60, 80, 140}},
                             {{30, 6, 0}, {150, 60, 20}, {255, 200, 110}},
                             {{10, 30, 80}, {70, 150, 230}, {230, 250, 255}},
                             {{14, 16, 24}, {90, 96, 112}, {220, 224, 235}},
                             {{4, 8, 30}, {30, 60, 150}, {150, 200, 255}},
                             {{40, 26, 0}, {170, 120, 30}, {255, 235, 150}},
                             {{10, 0, 20}, {90, 30, 110}, {230, 140, 220}}}});
  Sheet sh;
  spaceBase(sh, kSpace, 0.02, 0.14, 200);
  auto decos = starDecos(sh, kAir, 8, 210);
  // The planet's limb across the bottom of the map: burning land under a blue rim.
  const int limbRows = 6;
  Image limb(kMapColumns * 16, limbRows * 16);
  const double pcx = limb.w / 2.0, pcy = limb.h + 900.0, pr = 960.0;
  for (int y = 0; y < limb.h; ++y)
    for (int x = 0; x < limb.w; ++x) {
      double d = std::hypot(x + 0.5 - pcx, y + 0.5 - pcy) - pr;  // < 0 inside the planet
      if (d > 14) continue;
      if (d > 0) {
        if ((14 - d) / 14 > bayer(x, y) * 1.3) limb.set(x, y, dither(kAir, (14 - d) / 20, x, y));
        continue;
      }
      double land = fractalNoise(x, y * 1.6, 32, 220, 4);
      double fire = fractalNoise(x, y * 1.6, 4, 221, 2);
      double v = 0.1 + 0.4 * land * land + 0.12 * (fire - 0.5);
      uint8_t c = dither(kPlanet, v, x, y);
      // Scattered fires on the land, brightest where the land is highest.
      if (land > 0.55 && fire > 0.7)
        c = dither(kPlanet, 0.55 + (fire - 0.7) * 2 + (land - 0.55), x, y);
      if (d > -5) c = dither(kAir, 0.75 + d / 20, x, y);
      limb.set(x, y, c);
    }
  Stamp limbStamp = sh.stamp(limb);
  auto satellite = [&](uint32_t seed) {
    Image a(32, 32);
    for (int side = 0; side < 2; ++side) {
      int x0 = side ? 21 : 1;
      panel(a, x0, 10, x0 + 9, 21, kSolar, 7);
      for (int y = 12; y < 21; y += 3)
        for (int x = x0 + 1; x < x0 + 9; ++x) a.set(x, y, pshade(kSolar, 3));
    }
    fillRect(a, 10, 15, 21, 16, pshade(kMetal, 8));
    Image body = ellipseMask(32, 32, 16, 16, 5.5, 7.5);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        if (body.at(x, y)) a.set(x, y, dither(kGold, 0.9 - (x + y - 16) / 30.0, x, y));
    a.set(16, 6, pshade(kAir, 15)), a.set(16, 7, pshade(kMetal, 10)),
        a.set(16, 8, pshade(kMetal, 10));
    (void)seed;
    return sh.stamp(a);
  };
  Stamp sat = satellite(1);
  Image arrayArt(64, 32);
  // A boom with photocell wings: dark cells in a gold frame, a glint across them.
  fillRect(arrayArt, 0, 15, 63, 16, pshade(kMetal, 9));
  for (int x = 0; x < 64; x += 8) arrayArt.set(x, 15, pshade(kMetal, 13));
  for (int i = 0; i < 4; ++i)
    for (int half = 0; half < 2; ++half) {
      int x0 = 2 + i * 16, y0 = half ? 19 : 5, x1 = x0 + 11, y1 = y0 + 7;
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
          bool frame = x == x0 || x == x1 || y == y0 || y == y1;
          bool line = (x - x0) % 3 == 0 || (y - y0) % 4 == 0;
          int glint = (x - x0) - (y - y0) == 3 ? 4 : 0;
          arrayArt.set(x, y, frame ? pshade(kGold, 9) : pshade(kSolar, (line ? 3 : 6) + glint));
        }
      fillRect(arrayArt, x0 + 5, half ? 17 : 13, x0 + 6, half ? 18 : 14, pshade(kMetal, 7));
    }
  Stamp solarArray = sh.stamp(arrayArt);
  Image station(64, 64);
  {
    Image ring = ellipseMask(64, 64, 32, 32, 29, 29), in = ellipseMask(64, 64, 32, 32, 22, 22);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        if (ring.at(x, y) && !in.at(x, y)) {
          double v = 0.45 + 0.3 * std::cos(std::atan2(y - 32.0, x - 32.0) + 2.3);
          if ((x + y) % 9 == 0) v += 0.3;
          station.set(x, y, dither(kMetal, v, x, y));
        }
    fillRect(station, 30, 6, 33, 57, pshade(kMetal, 7));
    fillRect(station, 6, 30, 57, 33, pshade(kMetal, 7));
    Image hub = ellipseMask(64, 64, 32, 32, 8, 8);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        if (hub.at(x, y))
          station.set(x, y, dither(kMetal, 0.95 - std::hypot(x - 29.0, y - 29.0) / 14, x, y));
    for (int a = 0; a < 12; ++a) {
      int x = static_cast<int>(32 + std::cos(a * M_PI / 6) * 25.5),
          y = static_cast<int>(32 + std::sin(a * M_PI / 6) * 25.5);
      station.set(x, y, pshade(kAir, 15));
    }
  }
  Stamp stationStamp = sh.stamp(station);
  std::vector<Stamp> nebulae = {sh.stamp(nebulaArt(4, 4, kNebula, 230)),
                                sh.stamp(nebulaArt(4, 2, kNebula, 231))};
  std::vector<Stamp> debris;
  for (int i = 0; i < 2; ++i) {
    Image a(32, 32);
    rock(a, 12 + i * 6, 14, 5, kMetal, 240 + i, 0.6);
    rock(a, 24 - i * 10, 24, 3, kGold, 245 + i, 0.6);
    debris.push_back(sh.stamp(a));
  }
  // Foreground: wisps of the upper atmosphere and drifting hull plates.
  std::vector<Stamp> wisps;
  for (int i = 0; i < 5; ++i) {
    Image a(32, 32);
    cloud(a, 16, 16, 15, 9, kAir, 0.3, 0.75, 260 + i, 0.7);
    wisps.push_back(sh.foreground(a));
  }
  Map map(kMapColumns, rows, sh);
  Rng rng(2);
  int limbRow = rows - limbRows;
  limbRow -= limbRow & 1;
  map.put(limbStamp, 0, limbRow);
  map.tryPut(stationStamp, 12, rows / 2 & ~1);
  map.tryPut(stationStamp, 2, 20);
  map.scatter(rng, {sat, solarArray, debris[0], debris[1], debris[0]}, rows / 3, 0, limbRow - 6);
  map.scatter(rng, nebulae, rows / 12, 0, limbRow - 4);
  map.sprinkle(rng, decos, 30);
  for (int r = 2; r < rows; r += rng.range(8, 16))
    map.putFore(wisps[rng.range(0, 4)], rng.range(0, kMapColumns - 2), r);
  map.putFore(wisps[0], 2, rows - 8);
  map.putFore(wisps[1], 17, rows - 11);
  mapsTo(art, sh, map);
  return art;
}

// ---- level 3: the asteroid belt -----------------------------------------------------------

LevelArt asteroids(int rows) {
  LevelArt art;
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
  for (int k = 0; k < 3; ++k) {
    Image d(16, 16);
    rock(d, 8, 8, 2.5 + k, k == 1 ? kStone : kRock, 320 + k);
    decos.push_back(sh.deco(d));
  }
  std::vector<Stamp> rocks;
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
    double a = -M_PI / 2 + (i - 2) * 0.45, len = 10 + (i % 2) * 4;
    std::vector<Pt> shard = {{16 + std::cos(a - 0.5) * 3, 16 + std::sin(a - 0.5) * 3},
                             {16 + std::cos(a) * len, 16 + std::sin(a) * len},
                             {16 + std::cos(a + 0.5) * 3, 16 + std::sin(a + 0.5) * 3}};
    Image m = polyMask(32, 32, shard);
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
  map.scatter(rng, {rocks[5]}, rows / 40, 0, rows - 14);
  map.scatter(rng, {rocks[3], rocks[4]}, rows / 10, 0, rows - 14);
  map.scatter(rng, {rocks[0], rocks[1], rocks[2], crystal}, rows / 4, 0, rows);
  map.scatter(rng, dust, rows / 20, 0, rows);
  map.sprinkle(rng, decos, 25);
  for (int r = 1; r < rows; r += rng.range(6, 12)) {
    int k = rng.range(0, 7);
    map.putFore(near[k], k < 4 ? rng.range(0, 1) * 20 : rng.range(0, 21), r);
  }
  map.putFore(near[0], 0, rows - 5);
  map.putFore(near[5], 19, rows - 9);
  mapsTo(art, sh, map);
  return art;
}

// ---- level 4: the enemy fleet -------------------------------------------------------------

LevelArt fleet(int rows) {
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
  for (int i = 0; i < 4; ++i) {
    Image a(32, 32);
    cloud(a, 16, 16, 15, 12, kNebula, 0.35, 0.8, 440 + i, 0.6);
    fg.push_back(sh.foreground(a));
  }
  for (int i = 0; i < 2; ++i) {  // a girder of a passing dock
    Image a(32, 48);
    for (int y = 0; y < 48; ++y) {
      a.set(3, y, pshade(kHull2, 9)), a.set(4, y, pshade(kHull2, 6));
      a.set(27, y, pshade(kHull2, 9)), a.set(28, y, pshade(kHull2, 6));
      int x = (y * 24 / 12) % 48;
      if (x < 24)
        a.set(4 + x, y, pshade(kHull2, 7));
      else
        a.set(52 - x, y, pshade(kHull2, 7));
    }
    a.set(3, 2 + i * 20, pshade(kLight, 15));
    fg.push_back(sh.foreground(a));
  }
  Map map(kMapColumns, rows, sh);
  Rng rng(4);
  map.scatter(rng, {capital}, rows / 45, 0, rows - 16);
  map.scatter(rng, cruisers, rows / 18, 0, rows - 10);
  map.scatter(rng, frigates, rows / 9, 0, rows);
  map.scatter(rng, nebulae, rows / 25, 0, rows);
  map.sprinkle(rng, decos, 30);
  for (int r = 1; r < rows; r += rng.range(8, 15)) {
    int k = rng.range(0, 5);
    map.putFore(fg[k], k >= 4 ? rng.range(0, 1) * 19 : rng.range(0, 20), r);
  }
  map.putFore(fg[4], 0, rows - 8);
  map.putFore(fg[1], 16, rows - 6);
  mapsTo(art, sh, map);
  return art;
}

// ---- level 5: over the mother ship ----------------------------------------------------------

LevelArt mothership(int rows) {
  LevelArt art;
  enum { kPlate, kDark, kGlow, kPipe, kCore, kVent, kGlass };
  art.palette = pictureSet({{{{14, 10, 12}, {80, 64, 66}, {190, 170, 160}},
                             {{6, 8, 8}, {40, 48, 46}, {120, 130, 124}},
                             {{0, 30, 10}, {40, 200, 90}, {210, 255, 220}},
                             {{30, 12, 4}, {150, 80, 40}, {250, 200, 150}},
                             {{50, 0, 10}, {230, 30, 50}, {255, 230, 200}},
                             {{4, 4, 6}, {30, 28, 36}, {90, 86, 100}},
                             {{0, 20, 30}, {30, 130, 150}, {200, 250, 255}}}});
  Sheet sh;
  // Hull plates: four panels a repeat, with seams and rivets.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      double v = 0.28 + 0.12 * fractalNoise(x, y, 8, 500, 2, 32);
      int px = x % 16, py = y % 16;
      if (px == 0 || py == 0)
        v = 0.1;
      else if (px == 1 || py == 1)
        v += 0.15;
      else if (px == 15 || py == 15)
        v -= 0.08;
      if ((px == 3 || px == 12) && (py == 3 || py == 12)) v = 0.55;
      sh.base.set(x, y, dither(kPlate, v, x, y));
    }
  sh.finishBase();
  std::vector<std::vector<int>> decos;
  for (int k = 0; k < 6; ++k) {
    Image d(16, 16);
    if (k == 0) {  // vent grille
      for (int y = 4; y < 12; y += 2) fillRect(d, 3, y, 12, y, pshade(kVent, 1));
    } else if (k == 1) {  // hatch
      panel(d, 3, 3, 12, 12, kDark, 8);
      fillRect(d, 7, 5, 8, 10, pshade(kDark, 3));
    } else if (k == 2) {  // running light
      paintFlat(d, ellipseMask(16, 16, 8, 8, 2.5, 2.5), pshade(kGlow, 10));
      d.set(7, 7, pshade(kGlow, 15));
    } else if (k == 3) {  // warning stripes
      for (int y = 5; y < 11; ++y)
        for (int x = 2; x < 14; ++x)
          d.set(x, y, ((x + y) / 3) & 1 ? pshade(kVent, 2) : pshade(kPipe, 11));
    } else if (k == 4) {  // pipe stub
      for (int y = 0; y < 16; ++y)
        d.set(6, y, pshade(kPipe, 6)), d.set(7, y, pshade(kPipe, 10)),
            d.set(8, y, pshade(kPipe, 7));
    } else {  // a row of indicator lamps
      for (int i = 0; i < 4; ++i)
        d.set(4 + i * 2, 8, pshade(i == 2 ? kCore : kGlow, 9 + i)),
            d.set(4 + i * 2, 9, pshade(kDark, 2));
    }
    decos.push_back(sh.deco(d));
  }
  // A trench running up the hull, with lights along its floor.
  Image trenchArt(64, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 6; x < 58; ++x) {
      double v = 0.12 + 0.06 * fractalNoise(x, y, 8, 520, 2, 32);
      if (x < 10) v = 0.45 - (x - 6) * 0.08;
      if (x > 53) v = 0.1 + (57 - x) * 0.02;
      trenchArt.set(x, y, dither(kDark, v, x, y));
    }
  for (int y = 4; y < 32; y += 16) fillRect(trenchArt, 31, y, 32, y + 1, pshade(kGlow, 13));
  Stamp trench = sh.stamp(trenchArt);
  auto dome = [&](int tw, int ramp, uint32_t seed) {
    Image a(tw * 16, tw * 16);
    double c = a.w / 2.0;
    Image ring = ellipseMask(a.w, a.h, c, c, c - 2, c - 2);
    for (int y = 0; y < a.h; ++y)
      for (int x = 0; x < a.w; ++x)
        if (ring.at(x, y)) a.set(x, y, pshade(kDark, 4));
    Image m = ellipseMask(a.w, a.h, c, c, c - 5, c - 5);
    for (int y = 0; y < a.h; ++y)
      for (int x = 0; x < a.w; ++x)
        if (m.at(x, y)) {
          double d = std::hypot(x + 0.5 - c * 0.75, y + 0.5 - c * 0.7) / (c * 1.3);
          a.set(x, y, dither(ramp, 0.95 - d, x, y));
        }
    (void)seed;
    return sh.stamp(a);
  };
  std::vector<Stamp> domes = {dome(2, kGlass, 530), dome(4, kGlass, 531), dome(2, kGlow, 532)};
  Image pipeArt(64, 32);
  for (int p = 0; p < 3; ++p)
    for (int x = 0; x < 64; ++x)
      for (int t = 0; t < 5; ++t)
        pipeArt.set(x, 6 + p * 8 + t, pshade(kPipe, 4 + (t == 1 ? 7 : t == 2 ? 5 : t)));
  for (int x = 8; x < 64; x += 16) fillRect(pipeArt, x, 4, x + 2, 29, pshade(kDark, 6));
  Stamp pipes = sh.stamp(pipeArt);
  // The reactor core near the map top: the last thing the player flies over.
  Image coreArt(96, 96);
  {
    double c = 48;
    for (int y = 0; y < 96; ++y)
      for (int x = 0; x < 96; ++x) {
        double d = std::hypot(x + 0.5 - c, y + 0.5 - c);
        if (d > 46) continue;
        uint8_t v;
        if (d > 40)
          v = dither(kDark, 0.5 - (d - 40) / 12, x, y);
        else if (d > 34)
          v = (static_cast<int>(std::atan2(y - c, x - c) * 6) & 1) ? pshade(kPipe, 8)
                                                                   : pshade(kVent, 3);
        else
          v = dither(kCore, 1.0 - d / 36 + 0.15 * (fractalNoise(x, y, 8, 540, 2) - 0.5), x, y);
        coreArt.set(x, y, v);
      }
  }
  Stamp core = sh.stamp(coreArt);
  std::vector<Stamp> fg;
  for (int i = 0; i < 3; ++i) {  // antenna masts rising towards the player
    Image a(32, 32);
    paintFlat(a, ellipseMask(32, 32, 16, 16, 9, 9), pshade(kVent, 4));
    paintFlat(a, ellipseMask(32, 32, 15, 15, 6, 6), pshade(kDark, 9));
    for (int k = 0; k < 4; ++k) {
      double an = k * M_PI / 2 + i * 0.4;
      for (int r = 6; r < 15; ++r)
        a.set(static_cast<int>(16 + std::cos(an) * r), static_cast<int>(16 + std::sin(an) * r),
              pshade(kPipe, 9));
    }
    a.set(15, 15, pshade(kGlow, 15));
    fg.push_back(sh.foreground(a));
  }
  for (int i = 0; i < 2; ++i) {  // gantries spanning the edge
    Image a(32, 64);
    for (int y = 0; y < 64; ++y) {
      a.set(4, y, pshade(kDark, 10)), a.set(5, y, pshade(kDark, 6));
      a.set(26, y, pshade(kDark, 10)), a.set(27, y, pshade(kDark, 6));
      if (y % 8 == 0) fillRect(a, 4, y, 27, y, pshade(kDark, 8));
    }
    a.set(4, 3 + i * 30, pshade(kCore, 14));
    fg.push_back(sh.foreground(a));
  }
  Map map(kMapColumns, rows, sh);
  Rng rng(5);
  map.put(core, 8, 2);
  for (int r = 10; r < rows - 1; r += 2) map.put(trench, 0, r), map.put(trench, 18, r);
  map.scatter(rng, domes, rows / 6, 10, rows);
  map.scatter(rng, {pipes}, rows / 8, 10, rows);
  map.sprinkle(rng, decos, 20);
  for (int r = 3; r < rows; r += rng.range(8, 14)) {
    int k = rng.range(0, 4);
    map.putFore(fg[k], k >= 3 ? rng.range(0, 1) * 18 : rng.range(4, 16), r);
  }
  map.putFore(fg[3], 0, rows - 7);
  map.putFore(fg[0], 15, rows - 8);
  mapsTo(art, sh, map);
  return art;
}

}  // namespace

LevelArt buildLevel(int level) {
  const int rows = levelRows(levelEndClock(level));
  switch (level) {
    case 1:
      return orbit(rows);
    case 2:
      return asteroids(rows);
    case 3:
      return fleet(rows);
    case 4:
      return mothership(rows);
    default:
      return homeworld(rows);
  }
}

}  // namespace kdisk
