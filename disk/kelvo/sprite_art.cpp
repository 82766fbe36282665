#include "sprite_art.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "lettering.h"
#include "palette.h"
#include "shapes.h"

namespace kdisk {

namespace {

const std::vector<LegendEntry> kShipLegend = {
    {'o', col::kOutline},    {'w', shade(kGrey, 7)},   {'l', shade(kGrey, 6)},
    {'g', shade(kGrey, 4)},  {'d', shade(kGrey, 2)},   {'B', shade(kSteel, 2)},
    {'b', shade(kSteel, 4)}, {'c', shade(kSteel, 6)},  {'k', shade(kCyan, 7)},
    {'K', shade(kCyan, 4)},  {'j', shade(kCyan, 2)},   {'r', shade(kRed, 5)},
    {'R', shade(kRed, 3)},   {'y', shade(kYellow, 7)}, {'Y', shade(kYellow, 5)},
    {'f', shade(kFire, 6)},  {'F', shade(kFire, 3)},
};

// The player's fighter, left half; the last column is the axis.
const char* kShipHalf = R"(
...........o
..........ol
..........ow
.........olw
.........ogk
.........gkk
........ogKk
........ogjK
...o....ogbj
..olo...ogbl
..owo..oglbl
..ogo..oglbc
..ogo.oglbbc
..ogooglbbbc
.oglogbcbbBc
.ogllbbbbBBc
oglbbbbbBBrc
ogbbbBBBoorR
ogbBBooo.ogd
oooo....oYyY
........oFfo
.........oF.
)";

Image tinted(const Image& src, uint8_t fromRamp, uint8_t toRamp) {
  Image out = src;
  for (auto& p : out.px)
    if (p >= fromRamp && p < fromRamp + 8) p = static_cast<uint8_t>(toRamp + (p - fromRamp));
  return out;
}

// --- texts and HUD --------------------------------------------------------------

uint8_t goldShade(int row, int height, int) {
  return shade(kYellow, 7 - row * 4 / std::max(1, height));
}
uint8_t chromeShade(int row, int height, int) {
  int t = row * 8 / std::max(1, height);
  static const uint8_t ramp[8] = {shade(kSteel, 7), shade(kSteel, 6), shade(kSteel, 5),
                                  shade(kSteel, 4), shade(kFire, 3),  shade(kFire, 5),
                                  shade(kFire, 6),  shade(kFire, 7)};
  return ramp[std::clamp(t, 0, 7)];
}

Image trimmed(const Image& img) {
  int x0 = img.w, y0 = img.h, x1 = -1, y1 = -1;
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x)
      if (img.at(x, y))
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  if (x1 < 0) return Image(1, 1);
  return crop(img, x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

Image caption(const std::string& text, int scale, ShadeFn fn) {
  Image img(textWidth(text, scale) + 4, 7 * scale + 4);
  paintText(img, text, 2, 2, scale, shade(kYellow, 7), fn);
  outline(img, col::kOutline);
  return trimmed(img);
}

Image miniShip() {
  Image big = playerShip();
  // Every other pixel of the fighter, kept where the larger image has colour.
  Image small(12, 11);
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 12; ++x) small.px[y * 12 + x] = big.at(x * 2, y * 2);
  return small;
}

Image hudLives() {
  Image label = caption("LIVES", 1, goldShade);
  Image ship = miniShip();
  Image img(label.w + 4 + ship.w + 20, 13);
  blit(img, label, 0, img.h - label.h - 1);
  blit(img, ship, label.w + 4 + 20, img.h - ship.h);
  return img;
}

Image hudScore() {
  Image label = caption("SCORE", 1, goldShade);
  Image img(label.w, 13);
  blit(img, label, 0, img.h - label.h - 1);
  return img;
}

Image livesDigit(int d) {
  Image label = caption(std::string(1, static_cast<char>('0' + d)), 1, goldShade);
  Image img(label.w, 13);
  blit(img, label, 0, img.h - label.h - 1);
  return img;
}

const char* const kLevelNames[kLevels] = {"HOMEWORLD", "ORBIT", "ASTEROIDS", "THE FLEET",
                                          "MOTHERSHIP"};

// A 60-pixel-wide banner, so that at its fixed place it stands centred on the screen.
Image banner(int level) {
  const int w = 60;
  Image img(w, 52);
  Image word = caption("LEVEL", 2, chromeShade);
  Image number = caption(std::string("- ") + static_cast<char>('1' + level) + " -", 2, chromeShade);
  Image name = caption(kLevelNames[level], 1, goldShade);
  blit(img, word, (w - word.w) / 2, 0);
  blit(img, number, (w - number.w) / 2, word.h + 3);
  blit(img, name, (w - name.w) / 2, word.h + number.h + 6);
  int bottom = img.h - 1;
  while (bottom > 0) {
    bool any = false;
    for (int x = 0; x < w; ++x) any = any || img.at(x, bottom);
    if (any) break;
    --bottom;
  }
  return crop(img, 0, 0, w, bottom + 1);
}

// --- bonus objects, shots, bullets, explosions ---------------------------------

Image bonusShell(uint8_t ramp, int lo, int hi) {
  const int s = 20;
  Image img(s, s);
  paintSphere(img, ellipseMask(s, s, 10, 10, 9.5, 9.5), ramp, lo, hi);
  return img;
}

Image closedBonus() {
  Image img = bonusShell(kSteel, 1, 7);
  // A chrome pod with a gold band and a red seam light: shoot it open.
  for (int x = 0; x < 20; ++x)
    for (int y = 8; y <= 11; ++y)
      if (img.at(x, y)) img.set(x, y, shade(kYellow, y == 8 ? 7 : y == 11 ? 3 : 5));
  fillRect(img, 8, 9, 11, 10, shade(kRed, 6));
  img.set(9, 9, shade(kRed, 7));
  return outlined(img);
}

Image openBonus(int type) {
  static const uint8_t ramps[3] = {kGreen, kYellow, kCyan};
  static const char* const labels[3] = {"1UP", "500", "!"};
  Image img = bonusShell(ramps[type], 2, 7);
  Image ring = ellipseMask(20, 20, 10, 10, 9.5, 9.5);
  Image inner = ellipseMask(20, 20, 10, 10, 7.5, 7.5);
  for (int i = 0; i < 400; ++i)
    if (ring.px[i] && !inner.px[i]) img.px[i] = shade(ramps[type], (i % 20 + i / 20) < 18 ? 7 : 3);
  std::string t = labels[type];
  Image text(20, 20);
  paintText(text, t, (20 - textWidth(t, 1)) / 2, 6, 1, shade(kGrey, 0));
  outline(text, shade(kGrey, 7));
  if (type == 2) {
    // Invincibility: a star instead of a word.
    text = Image(20, 20);
    std::vector<Pt> star;
    for (int i = 0; i < 10; ++i) {
      double a = -M_PI / 2 + i * M_PI / 5, r = (i & 1) ? 3.2 : 7.5;
      star.push_back({10 + std::cos(a) * r, 10.5 + std::sin(a) * r});
    }
    paintBevel(text, polyMask(20, 20, star), kYellow, 5);
  }
  blit(img, text, 0, 0);
  return outlined(img);
}

Image shot() {
  const char* grid = R"(
.y.
yYy
yYy
yYy
oYo
oFo
.F.
.f.
)";
  return parseGrid(grid, {{'y', shade(kYellow, 7)},
                          {'Y', 255},
                          {'o', shade(kFire, 6)},
                          {'F', shade(kFire, 4)},
                          {'f', shade(kFire, 2)}});
}

Image bullet(int type) {
  const int s = 7;
  Image img(s, s);
  if (type == 0) {
    paintSphere(img, ellipseMask(s, s, 3.5, 3.5, 3.5, 3.5), kMagenta, 4, 7);
    img.set(3, 3, 255), img.set(2, 2, 255);
  } else {
    paintFlat(img, polyMask(s, s, {{3.5, -0.5}, {7.5, 3.5}, {3.5, 7.5}, {-0.5, 3.5}}),
              shade(kPink, 5));
    paintFlat(img, polyMask(s, s, {{3.5, 1.5}, {5.5, 3.5}, {3.5, 5.5}, {1.5, 3.5}}), 255);
    // Pinks are in no background, so enemy fire never passes for a star or a spark.
  }
  return img;
}

// Frame f of an explosion of size s: a hot ball that swells, breaks up and fades.
Image explosion(int s, int f, uint32_t seed) {
  Image img(s, s);
  const double c = s / 2.0;
  const double radius[5] = {0.22, 0.38, 0.48, 0.5, 0.5};
  const double hollow[5] = {0.0, 0.0, 0.18, 0.32, 0.42};
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      double dx = (x + 0.5 - c) / s, dy = (y + 0.5 - c) / s;
      double d = std::sqrt(dx * dx + dy * dy);
      double n = fractalNoise(x, y, 8, seed + f, 3) - 0.5;
      double r = radius[f] + n * 0.18, in = hollow[f] + n * 0.2;
      if (d > r || d < in) continue;
      double heat = 1.0 - (d - in) / std::max(0.01, r - in);
      heat = heat * (1.0 - f * 0.17) + n * 0.5;
      if (f >= 3 && hashUnit(x, y, seed + 7 * f) < 0.35 + 0.15 * f) continue;
      int sh = static_cast<int>(std::lround(heat * 9));
      uint8_t colour = sh >= 2 ? shade(kFire, std::min(7, sh - 1))
                               : shade(f >= 3 ? kGrey : kRed, f >= 3 ? 3 : 3 + sh);
      img.set(x, y, colour);
    }
  return img;
}

}  // namespace

Image playerShip() {
  return symmetricFromHalf(parseGrid(kShipHalf, kShipLegend), true);
}

Image bonusObject(int state) {
  return state == 0 ? closedBonus() : openBonus(state - 1);
}

std::vector<Image> commonSprites() {
  std::vector<Image> s;
  Image ship = playerShip();
  s.push_back(ship);                        // the ship
  s.push_back(tinted(ship, kSteel, kRed));  // two unused variants
  s.push_back(tinted(ship, kSteel, kGreen));
  for (int d = 1; d <= 9; ++d) s.push_back(livesDigit(d));
  s.push_back(hudLives());
  s.push_back(hudScore());
  s.push_back(hudScore());  // spare HUD slot
  for (int l = 0; l < kLevels; ++l) s.push_back(banner(l));
  for (int b = 0; b < 4; ++b) s.push_back(bonusObject(b));
  for (int f = 0; f < 5; ++f) s.push_back(explosion(34, f, 900));
  s.push_back(bonusObject(0));
  s.push_back(shot());
  for (int i = 0; i < 3; ++i) s.push_back(explosion(12, i, 950 + i));  // spares
  return s;
}

std::vector<Image> bulletSprites() {
  return {bullet(0), bullet(1)};
}

std::vector<Image> explosionBSprites() {
  std::vector<Image> s;
  for (int f = 0; f < 5; ++f) s.push_back(explosion(24, f, 700));
  return s;
}

}  // namespace kdisk
