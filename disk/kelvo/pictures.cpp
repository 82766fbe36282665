/*
 * Paints three 320 by 200 pictures in palette indices and returns each with the palette it was
 * painted for. Each is built from back to front in one image: a background first, then objects,
 * then captions, so a later call covers an earlier one. The helpers name their colours by ramp
 * number and rely on picturePalette filling the ramps in that same order. Noise and stars come
 * from fixed seeds, so a picture comes out the same at every call.
 */
#include "pictures.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "lettering.h"
#include "shapes.h"
#include "sprite_art.h"
#include "tile_painters.h"

namespace kdisk {

namespace {

// These are row numbers in picturePalette and must keep its order. They differ from the ramp
// numbers of the level tiles.
enum { kSpace, kChromeSky, kChromeWarm, kPlanet, kNebula, kGlow, kMetal };

// Only the middle and light stops of the planet ramp vary. That lets one planet routine paint the
// burning orange world of the title and the green one of the won game.
Palette picturePalette(Rgb planetMid, Rgb planetLight) {
  return pictureSet({{{{0, 0, 8}, {12, 16, 50}, {70, 90, 160}},
                      {{10, 20, 60}, {80, 150, 240}, {250, 252, 255}},
                      {{40, 10, 0}, {200, 100, 30}, {255, 240, 190}},
                      {{20, 4, 0}, planetMid, planetLight},
                      {{10, 0, 24}, {100, 30, 120}, {250, 150, 230}},
                      {{0, 10, 40}, {40, 120, 220}, {220, 250, 255}},
                      {{10, 12, 20}, {80, 86, 110}, {220, 226, 240}}}});
}

void starfield(Image& img, uint32_t seed) {
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      double n = fractalNoise(x, y, 64, seed, 4);
      // Squaring the noise keeps most of the sky near black: 0.5 gives 0.05 + 0.0625, about 0.11.
      img.set(x, y, dither(kSpace, 0.05 + 0.25 * n * n, x, y));
      double neb = fractalNoise(x, y, 32, seed + 9, 4);
      // The nebula value starts from 0 at the threshold, so the cloud fades in from its darkest
      // shade; noise of 0.8 gives 0.28.
      if (neb > 0.6) img.set(x, y, dither(kNebula, (neb - 0.6) * 1.4, x, y));
    }
  Rng rng(seed);
  for (int i = 0; i < 260; ++i) {
    int x = rng.range(0, img.w - 1), y = rng.range(0, img.h - 1), b = rng.range(0, 15);
    // Brightness 14 and 15 are pure white. Lower values take glow shades 5 to 13, since 13 * 10 /
    // 15 is 8 in whole numbers.
    img.set(x, y, b > 13 ? 255 : pshade(kGlow, 5 + b * 10 / 15));
    // Only the top brightness gets four arms. A star on the border puts an arm outside the image,
    // so this needs set to ignore such coordinates.
    if (b == 15)
      img.set(x - 1, y, pshade(kGlow, 10)), img.set(x + 1, y, pshade(kGlow, 10)),
          img.set(x, y - 1, pshade(kGlow, 10)), img.set(x, y + 1, pshade(kGlow, 10));
  }
}

// A planet of radius r centred at (cx, cy), lit from the upper right, with a thin glow.
void planet(Image& img, double cx, double cy, double r, uint32_t seed, bool burning) {
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      // Offsets are divided by the radius, so d = 1 is the planet's edge whatever its size. The
      // glow up to 1.06 is then 6.6 pixels wide for a radius of 110.
      double dx = (x + 0.5 - cx) / r, dy = (y + 0.5 - cy) / r, d = std::sqrt(dx * dx + dy * dy);
      if (d > 1.06) continue;
      if (d > 1.0) {
        if ((1.06 - d) / 0.06 > bayer(x, y)) img.set(x, y, dither(kGlow, 0.6, x, y));
        continue;
      }
      // The height of the sphere's surface at this pixel. The glow branch has already taken
      // everything beyond d = 1, so the root never sees a negative number.
      double nz = std::sqrt(1 - d * d);
      // This is the surface normal times a light direction pointing right, up and towards the
      // viewer. The clamp turns the side facing away into plain darkness, where v stays at 0.08.
      double light = std::clamp(0.6 * dx - 0.5 * dy + 0.6 * nz, 0.0, 1.0);
      double land = fractalNoise(x * 1.0, y * 1.4, 24, seed, 4);
      double v = 0.08 + light * (0.45 + 0.4 * land);
      uint8_t c = dither(kPlanet, v, x, y);
      if (burning && land > 0.6 && fractalNoise(x, y, 6, seed + 3, 2) > 0.5)
        c = dither(kChromeWarm, 0.5 + land * 0.5, x, y);
      if (!burning && land < 0.45) c = dither(kGlow, v * 0.9, x, y);  // oceans
      // The rim comes last so that it covers land, fires and oceans alike, and it brightens with
      // the light.
      if (d > 0.94) c = dither(kGlow, 0.3 + light * 0.7, x, y);
      img.set(x, y, c);
    }
}

// The game's name: chrome letters with a sky-and-sunset reflection, slanted, with a
// dark edge and a blue glow.
// Doubles a one-bit image, filling the inside of diagonal steps so strokes stay smooth.
Image smoothDouble(const Image& src) {
  Image out(src.w * 2, src.h * 2);
  for (int y = 0; y < src.h; ++y)
    for (int x = 0; x < src.w; ++x) {
      uint8_t p = src.at(x, y), a = src.at(x, y - 1), b = src.at(x + 1, y), c = src.at(x - 1, y),
              d = src.at(x, y + 1);
      // A corner takes the colour of its two adjoining neighbours when they agree and each differs
      // from the neighbour opposite it. An empty pixel with ink above and to its left, and none
      // right or below, gets only its top left quarter filled.
      uint8_t e0 = (c == a && c != d && a != b) ? a : p, e1 = (a == b && a != c && b != d) ? b : p;
      uint8_t e2 = (d == c && d != b && c != a) ? c : p, e3 = (b == d && b != a && d != c) ? d : p;
      out.set(2 * x, 2 * y, e0), out.set(2 * x + 1, 2 * y, e1);
      out.set(2 * x, 2 * y + 1, e2), out.set(2 * x + 1, 2 * y + 1, e3);
    }
  return out;
}

// scale is a power of two.
void logo(Image& img, const std::string& text, int cx, int top, int scale) {
  Image small(textWidth(text, 1), 7);
  paintText(small, text, 0, 0, 1, 1);
  Image mask = small;
  // Scale 8 doubles three times, turning 7 rows into 56. A scale that is no power of two would end
  // at the next one up.
  for (int k = 1; k < scale; k *= 2) mask = smoothDouble(mask);
  const int th = mask.h, slant = th / 4;
  // crop is used here to widen the mask, so that the slanted top rows have room on the right. At
  // 56 rows the slant is 14, and the top row moves by 55 * 14 / 56 = 13 while the bottom row
  // stays.
  mask = crop(mask, 0, 0, mask.w + slant + 1, th);
  Image sheared(mask.w, mask.h);
  for (int y = 0; y < th; ++y)
    for (int x = 0; x < mask.w; ++x)
      if (mask.at(x, y)) sheared.set(x + (th - 1 - y) * slant / th, y, 1);
  const int x0 = cx - sheared.w / 2;
  // Glow and edge first, then the chrome.
  for (int y = -4; y < th + 4; ++y)
    for (int x = -4; x < sheared.w + 4; ++x) {
      // Finds the distance to the nearest letter pixel, counting a diagonal step as one; 99 means
      // none within three. Distance 0 is the letter itself, which the second pass paints, and the
      // outermost ring is set on alternate pixels only.
      int best = 99;
      for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
          if (sheared.at(x + dx, y + dy))
            best = std::min(best, std::max(std::abs(dx), std::abs(dy)));
      if (best == 99 || best == 0) continue;
      if (best <= 1)
        img.set(x0 + x, top + y, col::kOutline);
      else if (best == 2)
        img.set(x0 + x, top + y, pshade(kChromeSky, 3));
      else if ((x + y) & 1)
        img.set(x0 + x, top + y, pshade(kChromeSky, 2));
    }
  for (int y = 0; y < th; ++y)
    for (int x = 0; x < sheared.w; ++x) {
      if (!sheared.at(x, y)) continue;
      double t = static_cast<double>(y) / th;
      // The sky falls from 1.0 to about 0.25 at the middle, then the warm ramp climbs from 0.25
      // again. The jump of ramp at equal brightness makes the horizon.
      double v = t < 0.5 ? 1.0 - t * 1.5 : 0.25 + (t - 0.5) * 1.5;
      int ramp = t < 0.5 ? kChromeSky : kChromeWarm;
      // The upper and left edges are tested first, so a stroke one pixel thick gets the highlight
      // and not the shadow.
      if (!sheared.at(x, y - 1) || !sheared.at(x - 1, y))
        v = 1.0, ramp = kChromeSky;
      else if (!sheared.at(x, y + 1) || !sheared.at(x + 1, y))
        v *= 0.5;
      img.set(x0 + x, top + y, dither(ramp, v, x, y));
    }
  // A glint on the first letter.
  int gx = x0 + scale * 2, gy = top + scale;
  for (int i = -4; i <= 4; ++i) img.set(gx + i, gy, 255), img.set(gx, gy + i, 255);
}

Image scaled(const Image& src, int k) {
  Image out(src.w * k, src.h * k);
  // Each pixel is repeated k times both ways without blending, because the values are palette
  // indices and an average would be an unrelated colour.
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x) out.px[y * out.w + x] = src.px[(y / k) * src.w + x / k];
  return out;
}

void darkBand(Image& img, int x0, int y0, int x1, int y1) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      bool rim = y == y0 || y == y1 || x == x0 || x == x1;
      if (rim)
        img.set(x, y, pshade(kMetal, 9));
      else if ((x + y) & 1)
        img.set(x, y, pshade(kSpace, 0));
      else
        img.set(x, y, col::kBlack);
    }
}

// Falls from shade 7 by up to two steps: row 6 of 7 gives 7 - 18 / 7 = 5. The max keeps a height
// of zero from dividing.
uint8_t headingShade(int row, int height, int) {
  return shade(kYellow, 7 - row * 3 / std::max(1, height));
}

}  // namespace

Picture titlePicture() {
  Picture p{Image(320, 200), picturePalette({160, 60, 20}, {255, 200, 110})};
  Image& img = p.image;
  starfield(img, 600);
  // The centre lies 30 rows below the picture, so only the cap from y 120 down is seen.
  planet(img, 40, 230, 110, 610, true);
  logo(img, "KELVO", 160, 16, 8);
  paintCaption(img, "THE LAST PILOT", 160 - textWidth("THE LAST PILOT", 1) / 2, 80, 1,
               shade(kCyan, 6), col::kOutline);
  Image ship = scaled(playerShip(), 2);
  blit(img, ship, 262, 108);
  // The menu: the program reads these keys while the picture is shown.
  static const char* const kItems[5][2] = {
      {"P", "PLAY"}, {"R", "READ THE HELP"}, {"S", "HIGH SCORES"}, {"O", "OPTIONS"}, {"Q", "QUIT"}};
  const int mx = 104, my = 104;
  // With my at 104 the band runs from y 96 to 176, around five items 14 rows apart, the last
  // starting at 160. It must be drawn before them.
  darkBand(img, mx - 12, my - 8, mx + 120, my + 5 * 14 + 2);
  for (int i = 0; i < 5; ++i) {
    int y = my + i * 14;
    std::string key = std::string("[") + kItems[i][0] + "]";
    paintCaption(img, key, mx, y, 1, shade(kYellow, 7), col::kOutline, headingShade);
    paintCaption(img, kItems[i][1], mx + 26, y, 1, shade(kGrey, 7), col::kOutline);
  }
  paintCaption(img, "ARROWS FLY, ALT FIRES", 190, 188, 1, shade(kSteel, 6), col::kOutline);
  return p;
}

Picture objectsPicture() {
  Picture p{Image(320, 200), picturePalette({160, 60, 20}, {255, 200, 110})};
  Image& img = p.image;
  // A quiet dark backdrop: the help texts are drawn over it in colours 1 and 255.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      img.set(x, y, dither(kSpace, 0.04 + 0.12 * fractalNoise(x, y, 64, 700, 3), x, y));
  Rng rng(701);
  for (int i = 0; i < 60; ++i) {
    int x = rng.range(0, 319), y = rng.range(0, 199);
    // Stars are kept out of the areas where text goes. The shade is drawn only for a star that is
    // kept, so changing these bounds also changes the stars that follow.
    bool behindText = y < 16 || y > 172 || (x > 76 && y > 74 && y < 152);
    if (!behindText) img.set(x, y, pshade(kGlow, rng.range(4, 9)));
  }
  paintCaption(img, "SPECIAL OBJECTS", 160 - textWidth("SPECIAL OBJECTS", 1) / 2, 28, 1,
               shade(kYellow, 7), col::kOutline, headingShade);
  // The closed pod, and the three objects it can turn into, each beside its line.
  blit(img, bonusObject(0), 46, 40);
  paintText(img, "SHOOT A POD TO OPEN IT, THEN FLY INTO IT", 74, 48, 1, shade(kGrey, 6));
  // These rows place both the objects and their pointer lines. For y 85 a 20-pixel object starts
  // at 85 - 2 - 10 = 73.
  const int lineY[3] = {85, 115, 145};
  for (int i = 0; i < 3; ++i) {
    Image obj = bonusObject(i + 1);
    // Centred on the text line, whose five rows end at its y.
    blit(img, obj, 46, lineY[i] - 2 - obj.h / 2);
    for (int x = 70; x < 76; ++x) img.set(x, lineY[i] - 2, pshade(kMetal, 8));
  }
  return p;
}

Picture gameWonPicture() {
  Picture p{Image(320, 200), picturePalette({40, 120, 60}, {200, 240, 170})};
  Image& img = p.image;
  starfield(img, 800);
  // Dawn over a peaceful world.
  planet(img, 160, 330, 190, 810, false);
  blit(img, scaled(playerShip(), 2), 148, 92);
  logo(img, "WELL DONE", 160, 14, 4);
  static const char* const kLines[3] = {"KELVO HAS ESCAPED THE XCHRYMPS",
                                        "AND FOUND A PEACEFUL WORLD.", "PRESS SPACE"};
  for (int i = 0; i < 3; ++i) {
    std::string t = kLines[i];
    paintCaption(img, t, 160 - textWidth(t, 1) / 2, i < 2 ? 56 + i * 12 : 186, 1,
                 i < 2 ? shade(kGrey, 7) : shade(kYellow, 7), col::kOutline);
  }
  return p;
}

}  // namespace kdisk
