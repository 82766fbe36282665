/*
 * Builds pictures pixel by pixel: a painter works out a brightness from geometry and noise, and
 * dither turns it into a shade of a ramp. Random choices come from an Rng or a noise function
 * given the caller's seed. Painters overwrite what is already in the image and leave pixels
 * outside their shape alone, so call order decides what ends up on top. For a Sheet, spaceBase has
 * to run before starDecos, because each star tile is painted over a copy of the ground.
 */
#include "tile_painters.h"

#include <algorithm>
#include <cmath>

#include "palette.h"
#include "shapes.h"

namespace kdisk {

namespace {
const double kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
}  // namespace

// The added 0.5 keeps thresholds strictly inside 0 to 1, from 1/32 to 31/32.
double bayer(int x, int y) {
  return (kBayer[y & 3][x & 3] + 0.5) / 16.0;
}

// A value 0..1 as a dithered shade of a picture ramp.
uint8_t dither(int ramp, double v, int x, int y) {
  // The threshold picks between two neighbouring shades: 0.5 scales to 7.5, which becomes 7 on
  // half of each 4 x 4 block and 8 on the other half. As the threshold stays below 1, full
  // brightness stops at 15.
  int s = static_cast<int>(std::floor(std::clamp(v, 0.0, 1.0) * 15.0 + bayer(x, y)));
  return pshade(ramp, s);
}

// A lumpy lit rock: asteroids, boulders, rubble.
void rock(Image& img, double cx, double cy, double r, int ramp, uint32_t seed, double bright) {
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      double a = std::atan2(dy, dx);
      // The radius varies with the angle, and the normal is scaled by this same edge, so the
      // shading follows the lumpy outline.
      double edge = r * (0.8 + 0.25 * valueNoise(a * 6 + 20, 3, 1, seed) +
                         0.1 * valueNoise(a * 15 + 40, 1, 1, seed + 1));
      double d = std::sqrt(dx * dx + dy * dy);
      if (d > edge) continue;
      double nx = dx / edge, ny = dy / edge;
      double nz = std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny));
      // Light falls from the upper left; y grows downward, hence the minus on ny.
      double light = std::clamp(-0.5 * nx - 0.6 * ny + 0.6 * nz, 0.0, 1.0);
      double tex = fractalNoise(x, y, 4, seed + 5, 2) - 0.5;
      double v = 0.08 + bright * light + 0.25 * tex;
      img.set(x, y, dither(ramp, v, x, y));
    }
  // A few craters: a dark bowl with a lit lower rim.
  Rng rng(seed);
  // The count truncates: a radius below 4 gets no craters, 10 gets two.
  for (int i = 0; i < static_cast<int>(r / 4); ++i) {
    double a = rng.range(0, 628) / 100.0, dist = rng.range(0, 60) / 100.0 * r * 0.7;
    double ccx = cx + std::cos(a) * dist, ccy = cy + std::sin(a) * dist,
           cr = 1.5 + rng.range(0, 10) / 10.0 * r * 0.18;
    for (int y = static_cast<int>(ccy - cr - 1); y <= ccy + cr + 1; ++y)
      for (int x = static_cast<int>(ccx - cr - 1); x <= ccx + cr + 1; ++x) {
        double dx = x + 0.5 - ccx, dy = y + 0.5 - ccy, d = std::sqrt(dx * dx + dy * dy);
        // Skipping unset pixels keeps a crater near the rim from extending the rock's outline.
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
      // Above the centre, height counts only 0.35 and width 1.6, giving a tall, narrow tongue.
      // Without noise it would reach about 1.7 sizes up, which fits the two sizes scanned.
      double shape =
          1 - (dx * dx * (dy < 0 ? 1.6 : 1) + (dy < 0 ? dy * dy * 0.35 : dy * dy)) - 0.5 * n;
      if (shape <= 0) continue;
      // Kept below the ramp's white-yellow top, which belongs to the player's shots.
      img.set(x, y, dither(fireRamp, std::min(0.72, 0.3 + shape * 0.9), x, y));
    }
}

// Soft-edged cloud: solid middle, dithered rim that lets the picture below through.
void cloud(Image& img, double cx, double cy, double rx, double ry, int ramp, double lo, double hi,
           uint32_t seed, double density) {
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      double n = fractalNoise(x, y, 8, seed, 3);
      double v = (1 - std::sqrt(dx * dx + dy * dy)) * 1.6 + (n - 0.5) * 1.2;
      // With noise at 0.5 and density 1, v is 0.4 at three quarters of the radius, so 6 of 16
      // pixels are painted there.
      if (v * density <= bayer(x, y)) continue;
      img.set(x, y, dither(ramp, lo + (hi - lo) * std::clamp(n * 0.7 + v * 0.3, 0.0, 1.0), x, y));
    }
}

void stars(Image& img, uint32_t seed, int count, int ramp) {
  Rng rng(seed);
  for (int i = 0; i < count; ++i) {
    // The one-pixel margin leaves room for the arms of the bright stars.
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
  // Only the left half is listed, from the wide stern at the top to the nose; mirroring supplies
  // the right.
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
      // Two-pixel rims, bright on the left and dark on the right, match the light on the rocks.
      if (x < w / 2 && !m.at(x - 2, y)) v += 0.25;
      if (x > w / 2 && !m.at(x + 2, y)) v -= 0.2;
      if (y % 12 == 0 || (x - w / 2) % 10 == 0) v -= 0.12;  // plating seams
      img.set(x, y, dither(ramp, v, x, y));
    }
  Rng rng(seed);
  // This counts attempts, not windows: spots too close to the hull's edge are dropped.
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
    // The top three rows glow even outside the hull mask; the next two need hull three rows
    // further down.
    for (int y = 0; y < 5; ++y)
      for (int x = static_cast<int>(ex - 3); x <= ex + 3; ++x)
        if (m.at(x, y + 3) || y < 3)
          img.set(x, y, dither(engineRamp, 1.0 - y * 0.12 - std::abs(x - ex) * 0.1, x, y));
  }
}

void spaceBase(Sheet& sh, int ramp, double lo, double hi, uint32_t seed) {
  // The noise period of 32 equals the base size, so the ground repeats without a seam. finishBase
  // then cuts it into four tiles, whose ids a Map reads when constructed.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      sh.base.set(x, y, dither(ramp, lo + (hi - lo) * fractalNoise(x, y, 16, seed, 3, 32), x, y));
  sh.finishBase();
}

std::vector<std::vector<int>> starDecos(Sheet& sh, int starRamp, int n, uint32_t seed) {
  std::vector<std::vector<int>> decos;
  for (int k = 0; k < n; ++k) {
    Image d(16, 16);
    // Star counts cycle through 1, 2 and 3. Each picture yields four ids, one per ground quarter,
    // which sprinkle selects by column and row parity.
    stars(d, seed + k, 1 + k % 3, starRamp);
    decos.push_back(sh.deco(d));
  }
  return decos;
}

Image nebulaArt(int tw, int th, int ramp, uint32_t seed, double lo, double hi) {
  Image a(tw * 16, th * 16);
  // Density 0.8 thins the cloud: at middling noise, only about the inner quarter of the radius is
  // solid.
  cloud(a, a.w / 2.0, a.h / 2.0, a.w / 2.0 - 1, a.h / 2.0 - 1, ramp, lo, hi, seed, 0.8);
  return a;
}

}  // namespace kdisk
