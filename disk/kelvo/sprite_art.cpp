/*
 * Draws the sprites of the game in code and returns them in lists. Ship and shot come from letter
 * grids, while enemies, bonus objects, bullets and explosions are built from masks, shaded and
 * mostly closed with a dark outline. For an enemy, a level's table entry gives a style and a set
 * of ramps, and craft passes them to the matching drawing function. The public functions only
 * collect the results, and the order in which they push them is the order the caller gets. The art
 * uses the palette indices shared by all levels.
 */
#include "sprite_art.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "lettering.h"
#include "palette.h"
#include "shapes.h"

namespace kdisk {

namespace {

// The letters of the ship grid. The body is drawn with the steel letters B, b and c, and those are
// the colours that tinted swaps for another ramp.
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

// Moves the eight indices of one ramp to another and keeps the shade: from steel to red, 28
// becomes 36. Other colours, such as the outline and the cockpit, pass through unchanged.
Image tinted(const Image& src, uint8_t fromRamp, uint8_t toRamp) {
  Image out = src;
  for (auto& p : out.px)
    if (p >= fromRamp && p < fromRamp + 8) p = static_cast<uint8_t>(toRamp + (p - fromRamp));
  return out;
}

// --- enemy craft, drawn nose down -------------------------------------------------

struct Look {
  // Each is the first index of a sprite ramp and not a finished colour, because shade adds 0 to 7
  // to it.
  uint8_t hull, accent, glow;
};

// The last step of a craft. The outline has to wait until the parts are painted, so that it runs
// round the whole figure and not round each part.
Image finish(Image img) {
  outline(img, col::kOutline);
  return img;
}

Image drone(Look k, int frame) {
  const int w = 22, h = 20;
  Image img(w, h);
  // The wings go first and the body covers their inner ends. The ramp arguments come from k, so
  // the same drawing serves several levels.
  paintBevel(img, polyMask(w, h, mirrored({{1, 8}, {5, 5}, {7, 12}, {3, 15}}, w)), k.hull, 4);
  paintSphere(img, ellipseMask(w, h, 11, 9.5, 7, 7.5), k.hull, 1, 7);
  // Eye and lamps blink in turn: frame 0 has a bright eye and dim lamps, frame 1 the reverse.
  paintSphere(img, ellipseMask(w, h, 11, 12, 3.2, 3.2), k.accent, frame ? 2 : 4, frame ? 4 : 7);
  uint8_t lamp = frame ? shade(k.glow, 7) : shade(k.glow, 2);
  // Single pixels are placed in pairs x and w - 1 - x, here 2 with 19 and 3 with 18. Points of a
  // polygon mirror about w instead, because they are edges and not pixels.
  img.set(2, 10, lamp), img.set(19, 10, lamp), img.set(3, 11, lamp), img.set(18, 11, lamp);
  return finish(img);
}

Image dart(Look k) {
  const int w = 16, h = 24;
  Image img(w, h);
  // The last half point is at x 8, the axis of a 16-wide sprite, so the two halves meet in one
  // sharp nose.
  paintBevel(img, polyMask(w, h, mirrored({{0, 2}, {4, 6}, {6, 14}, {8, 23}}, w)), k.hull, 4);
  paintBevel(img, polyMask(w, h, mirrored({{5, 0}, {6, 3}, {8, 4}}, w)), k.accent, 4);
  paintSphere(img, ellipseMask(w, h, 8, 13, 1.8, 3.5), k.accent, 3, 7);
  img.set(6, 1, shade(k.glow, 7)), img.set(9, 1, shade(k.glow, 7));
  return finish(img);
}

Image gunship(Look k) {
  const int w = 28, h = 20;
  Image img(w, h);
  paintBevel(img, polyMask(w, h, mirrored({{0, 6}, {6, 2}, {10, 1}, {11, 15}, {4, 12}}, w)), k.hull,
             4);
  // The ramp argument works because grey shade 0 equals the ramp's first index, so the barrel is
  // shaded in grey around shade 4. The second barrel is this one mirrored: 28 - 9 = 19 and 28 - 7
  // = 21.
  paintBevel(img, polyMask(w, h, {{7, 10}, {9, 10}, {9, 19}, {7, 19}}), shade(kGrey, 0), 4);
  paintBevel(img, polyMask(w, h, {{19, 10}, {21, 10}, {21, 19}, {19, 19}}), shade(kGrey, 0), 4);
  paintSphere(img, ellipseMask(w, h, 14, 9, 4.5, 5.5), k.accent, 2, 7);
  img.set(2, 7, shade(k.glow, 7)), img.set(25, 7, shade(k.glow, 7));
  return finish(img);
}

Image claw(Look k) {
  const int w = 22, h = 22;
  Image img(w, h);
  // The last half point is joined straight across to its mirror image at y 12, and below that line
  // only two prongs are filled. At y 15 they span about x 2 to 5.5 and 16.5 to 20.
  paintBevel(img, polyMask(w, h, mirrored({{3, 1}, {8, 0}, {9, 8}, {6, 13}, {4, 21}, {1, 12}}, w)),
             k.hull, 4);
  paintSphere(img, ellipseMask(w, h, 11, 7, 4, 5), k.accent, 2, 7);
  img.set(9, 7, shade(k.glow, 7)), img.set(12, 7, shade(k.glow, 7));
  return finish(img);
}

Image patrol(Look k) {
  const int w = 24, h = 20;
  Image img(w, h);
  paintBevel(img, polyMask(w, h, mirrored({{0, 10}, {5, 2}, {9, 1}, {9, 19}, {5, 18}}, w)), k.hull,
             4);
  paintSphere(img, ellipseMask(w, h, 12, 10, 5, 5), k.accent, 1, 7);
  // Painted after the dome, so the gun lies over its lower half and reaches the bottom edge of the
  // sprite.
  paintFlat(img, polyMask(w, h, {{11, 12}, {13, 12}, {13, 20}, {11, 20}}), shade(kGrey, 5));
  img.set(3, 10, shade(k.glow, 7)), img.set(20, 10, shade(k.glow, 7));
  return finish(img);
}

Image tank(Look k) {
  const int w = 20, h = 22;
  Image img(w, h);
  for (int side = 0; side < 2; ++side) {
    int x0 = side ? 15 : 1;
    // Pt holds doubles and brace initialisation refuses an int variable there, hence double(x0);
    // adding 4.0 already gives a double. The tracks cover x 1 to 5 and 15 to 19, and the hull fits
    // between them.
    paintBevel(img,
               polyMask(w, h, {{double(x0), 2}, {x0 + 4.0, 2}, {x0 + 4.0, 20}, {double(x0), 20}}),
               kGrey, 2);
    // Every third row gets two lighter pixels as the links of the track.
    for (int y = 3; y < 20; y += 3)
      img.set(x0 + 1, y, shade(kGrey, 5)), img.set(x0 + 2, y, shade(kGrey, 5));
  }
  paintBevel(img, polyMask(w, h, {{5, 4}, {15, 4}, {15, 18}, {5, 18}}), k.hull, 4);
  paintSphere(img, ellipseMask(w, h, 10, 10, 4, 4), k.accent, 2, 7);
  paintFlat(img, polyMask(w, h, {{9, 12}, {11, 12}, {11, 22}, {9, 22}}), shade(kGrey, 6));
  return finish(img);
}

Image mine(Look k) {
  const int w = 20, h = 20;
  Image img(w, h);
  for (int i = 0; i < 8; ++i) {
    // Eight spikes stand 45 degrees apart. Their centres lie at 8.5 while the ball has radius 6.5,
    // so the ball painted next covers only their roots.
    double a = i * M_PI / 4;
    // Subtracting 0.5 turns the centre of the block into its left pixel. The rightmost spike gets
    // x 18 and fills columns 18 and 19, the last ones of the sprite.
    int x = static_cast<int>(std::lround(10 + std::cos(a) * 8.5 - 0.5));
    int y = static_cast<int>(std::lround(10 + std::sin(a) * 8.5 - 0.5));
    fillRect(img, x, y, x + 1, y + 1, shade(k.accent, 6));
  }
  paintSphere(img, ellipseMask(w, h, 10, 10, 6.5, 6.5), k.hull, 1, 7);
  paintSphere(img, ellipseMask(w, h, 10, 10, 2, 2), k.glow, 5, 7);
  return finish(img);
}

Image interceptor(Look k) {
  const int w = 26, h = 20;
  Image img(w, h);
  paintBevel(img, polyMask(w, h, mirrored({{0, 16}, {3, 4}, {9, 2}, {11, 10}}, w)), k.hull, 4);
  // The fuselage is one shade lighter than the wings and is painted over their inner ends, which
  // keeps the two apart although they share a ramp.
  paintBevel(img, polyMask(w, h, mirrored({{9, 0}, {11, 1}, {12, 19}}, w)), k.hull, 5);
  paintSphere(img, ellipseMask(w, h, 13, 11, 2.5, 4), k.accent, 3, 7);
  img.set(1, 15, shade(k.glow, 7)), img.set(24, 15, shade(k.glow, 7));
  return finish(img);
}

Image turret(Look k) {
  const int w = 20, h = 20;
  Image img(w, h);
  // The base is grey at every level; only the dome, gun and lamps take the level's colours.
  paintBevel(img,
             polyMask(w, h, mirrored({{1, 4}, {4, 1}, {10, 1}, {10, 19}, {4, 19}, {1, 16}}, w)),
             kGrey, 3);
  paintSphere(img, ellipseMask(w, h, 10, 9, 5, 5), k.hull, 1, 7);
  paintFlat(img, polyMask(w, h, {{9, 11}, {11, 11}, {11, 20}, {9, 20}}), shade(k.accent, 6));
  img.set(3, 4, shade(k.glow, 7)), img.set(16, 4, shade(k.glow, 7)),
      img.set(3, 15, shade(k.glow, 7)), img.set(16, 15, shade(k.glow, 7));
  return finish(img);
}

Image weaver(Look k) {
  const int w = 24, h = 18;
  Image img(w, h);
  paintBevel(
      img,
      polyMask(w, h, mirrored({{0, 3}, {4, 7}, {7, 4}, {10, 8}, {12, 17}, {5, 12}, {1, 11}}, w)),
      k.hull, 4);
  paintSphere(img, ellipseMask(w, h, 12, 9, 3, 4), k.accent, 2, 7);
  img.set(1, 4, shade(k.glow, 7)), img.set(22, 4, shade(k.glow, 7));
  return finish(img);
}

Image sweeper(Look k, int frame) {
  const int w = 22, h = 22;
  Image img(w, h);
  for (int i = 0; i < 4; ++i) {
    // Four blades look the same after a quarter turn, so two frames an eighth of a turn apart are
    // enough for a steady spin.
    double a = i * M_PI / 2 + (frame ? M_PI / 4 : 0);
    // c and s point along the blade, px and py across it. The corners are sums of the two, so one
    // description serves all four directions.
    double c = std::cos(a), s = std::sin(a), px = -s, py = c;
    std::vector<Pt> blade = {{11 + px * 2, 11 + py * 2},
                             {11 + c * 10 + px * 2.5, 11 + s * 10 + py * 2.5},
                             {11 + c * 10.5, 11 + s * 10.5},
                             {11 - px * 1.5, 11 - py * 1.5}};
    paintBevel(img, polyMask(w, h, blade), k.hull, 4);
  }
  // The hub hides the inner ends of the blades, where a later blade overlaps an earlier one.
  paintSphere(img, ellipseMask(w, h, 11, 11, 4.5, 4.5), k.accent, 2, 7);
  paintFlat(img, ellipseMask(w, h, 11, 11, 1.5, 1.5), shade(k.glow, 7));
  return finish(img);
}

// Side-entry fighter pointing left; mirrored for the one entering from the left.
Image sideFighter(Look k) {
  const int w = 28, h = 16;
  Image img(w, h);
  // The nose is at x 0 and the tail at the right, where the engine glow is put. Changing the
  // direction here also turns kSideRight, which is this image mirrored.
  paintBevel(img, polyMask(w, h, {{0, 9}, {8, 5}, {24, 5}, {27, 8}, {24, 12}, {8, 12}}), k.hull, 4);
  paintBevel(img, polyMask(w, h, {{14, 5}, {22, 0}, {25, 0}, {21, 6}}), k.hull, 3);
  paintBevel(img, polyMask(w, h, {{14, 12}, {22, 16}, {25, 16}, {21, 11}}), k.hull, 3);
  paintSphere(img, ellipseMask(w, h, 9, 8.5, 3.5, 2.2), k.accent, 3, 7);
  fillRect(img, 26, 7, 27, 9, shade(k.glow, 7));
  return finish(img);
}

Image cruiser(Look k) {
  const int w = 38, h = 34;
  Image img(w, h);
  paintBevel(
      img,
      polyMask(
          w, h,
          mirrored({{0, 14}, {4, 6}, {10, 3}, {15, 0}, {19, 0}, {19, 33}, {13, 28}, {5, 24}}, w)),
      k.hull, 3);
  // A plate two shades lighter lies on the hull, so the large shape does not look flat.
  paintBevel(img, polyMask(w, h, mirrored({{6, 12}, {12, 8}, {16, 9}, {15, 22}, {8, 20}}, w)),
             k.hull, 5);
  paintSphere(img, ellipseMask(w, h, 19, 16, 5, 6), k.accent, 1, 7);
  for (int side = 0; side < 2; ++side) {
    double cx = side ? 29 : 9;
    paintSphere(img, ellipseMask(w, h, cx, 20, 3, 3), kGrey, 2, 7);
    // Each gun starts inside its grey mount and is painted after it, so it seems to come out of
    // the middle.
    paintFlat(img, polyMask(w, h, {{cx - 0.8, 21}, {cx + 0.8, 21}, {cx + 0.8, 28}, {cx - 0.8, 28}}),
              shade(kGrey, 6));
  }
  for (int x : {4, 33}) img.set(x, 11, shade(k.glow, 7));
  fillRect(img, 17, 1, 20, 2, shade(k.glow, 6));
  return finish(img);
}

Image saucer(Look k, bool legs) {
  const int w = 28, h = 22;
  Image img(w, h);
  // Legs are painted before the disc, which covers their upper ends. They spread outwards: the
  // left one goes from x 4 to 6 at the top to x 2 to 4 at the foot.
  if (legs)
    for (int side = 0; side < 2; ++side) {
      double x = side ? 22 : 5;
      paintFlat(
          img,
          polyMask(
              w, h,
              {{x - 1, 12}, {x + 1, 12}, {x + (side ? 3 : -1), 21}, {x + (side ? 1 : -3), 21}}),
          shade(kGrey, 4));
    }
  paintSphere(img, ellipseMask(w, h, 14, 11, 13.5, 5.5), k.hull, 1, 7);
  paintSphere(img, ellipseMask(w, h, 14, 8, 6, 5), k.accent, 2, 7);
  // Lamps at x 4, 9, 14, 19 and 24 alternate between shades 7 and 5.
  for (int i = 0; i < 5; ++i) img.set(4 + i * 5, 13, shade(k.glow, (i & 1) ? 5 : 7));
  return finish(img);
}

Image pod(Look k) {
  const int w = 18, h = 22;
  Image img(w, h);
  paintSphere(img, ellipseMask(w, h, 9, 10, 7.5, 9.5), k.hull, 1, 7);
  // The collar is painted over the lower part of the egg, so the egg seems to sit in it.
  paintBevel(img, polyMask(w, h, {{0, 18}, {5, 14}, {13, 14}, {18, 18}, {13, 21}, {5, 21}}),
             k.accent, 4);
  paintFlat(img, ellipseMask(w, h, 9, 8, 2, 2), shade(k.glow, 7));
  return finish(img);
}

// Frames of a blinking or spinning craft are styles of their own, because a table slot holds
// exactly one image.
enum Style {
  kDrone0,
  kDrone1,
  kDart,
  kGunship,
  kClaw,
  kPatrol,
  kTank,
  kMine,
  kInter,
  kTurret,
  kWeaver,
  kSweep0,
  kSweep1,
  kSideLeft,
  kSideRight,
  kCruiser,
  kSaucer,
  kHover,
  kPod
};

// A new style needs its own case here; a value without one falls through to the empty image at the
// end.
Image craft(Style s, Look k) {
  switch (s) {
    case kDrone0:
      return drone(k, 0);
    case kDrone1:
      return drone(k, 1);
    case kDart:
      return dart(k);
    case kGunship:
      return gunship(k);
    case kClaw:
      return claw(k);
    case kPatrol:
      return patrol(k);
    case kTank:
      return tank(k);
    case kMine:
      return mine(k);
    case kInter:
      return interceptor(k);
    case kTurret:
      return turret(k);
    case kWeaver:
      return weaver(k);
    case kSweep0:
      return sweeper(k, 0);
    case kSweep1:
      return sweeper(k, 1);
    case kSideLeft:
      return sideFighter(k);
    case kSideRight:
      return mirrorX(sideFighter(k));
    case kCruiser:
      return cruiser(k);
    case kSaucer:
      return saucer(k, false);
    case kHover:
      return saucer(k, true);
    case kPod:
      return pod(k);
  }
  return {};
}

// One look colours all craft of a group. The place of a style in its array is the place of its
// image in the list returned by enemySprites or secondEnemySprites.
struct LevelCrafts {
  Look main, second;
  Style enemy[9];
  Style secondEnemy[7];
};

// Enemy images by level. Levels 1 to 3 share one behaviour group, so their slots
// mean the same kinds (0/1 the blinking drone, 6 the ground crawler, second 0 the
// turret, second 2/3 the spinning sweeper, second 4/5 the side fighters); levels 4
// and 5 have groups of their own (enemy 2 enters from the left, enemy 3 from the right).
const LevelCrafts kLevelCrafts[kLevels] = {
    {{kViolet, kAlien, kCyan},
     {kAlien, kMagenta, kYellow},
     {kDrone0, kDrone1, kDart, kGunship, kClaw, kPatrol, kTank, kPod, kInter},
     {kTurret, kWeaver, kSweep0, kSweep1, kSideLeft, kSideRight, kCruiser}},
    {{kAlien, kMagenta, kYellow},
     {kPink, kViolet, kCyan},
     {kDrone0, kDrone1, kDart, kGunship, kClaw, kPatrol, kMine, kPod, kInter},
     {kTurret, kWeaver, kSweep0, kSweep1, kSideLeft, kSideRight, kCruiser}},
    {{kTeal, kMagenta, kYellow},
     {kViolet, kAlien, kCyan},
     {kDrone0, kDrone1, kDart, kGunship, kClaw, kPatrol, kMine, kPod, kInter},
     {kTurret, kWeaver, kSweep0, kSweep1, kSideLeft, kSideRight, kCruiser}},
    {{kAlien, kViolet, kYellow},
     {kCyan, kMagenta, kYellow},
     {kSaucer, kDart, kSideRight, kSideLeft, kPatrol, kPod, kClaw, kHover, kInter},
     {kTurret, kWeaver, kSweep0, kSweep1, kSideLeft, kSideRight, kCruiser}},
    {{kCyan, kMagenta, kYellow},
     {kAlien, kViolet, kFire},
     {kSaucer, kDart, kSideRight, kSideLeft, kClaw, kPatrol, kPod, kHover, kInter},
     {kTurret, kInter, kWeaver, kGunship, kCruiser, kPatrol, kSweep0}},
};

// --- texts and HUD --------------------------------------------------------------

uint8_t goldShade(int row, int height, int) {
  // Darkens from shade 7 at the top towards 4: in a height of 7, row 6 gives 7 - 24 / 7 = 4.
  return shade(kYellow, 7 - row * 4 / std::max(1, height));
}
uint8_t chromeShade(int row, int height, int) {
  // Splits the letter into eight bands, steel getting darker down to the middle and then fire
  // getting brighter. In a height of 14, row 7 is band 4, the first warm one; the clamp catches a
  // row outside the height.
  int t = row * 8 / std::max(1, height);
  static const uint8_t ramp[8] = {shade(kSteel, 7), shade(kSteel, 6), shade(kSteel, 5),
                                  shade(kSteel, 4), shade(kFire, 3),  shade(kFire, 5),
                                  shade(kFire, 6),  shade(kFire, 7)};
  return ramp[std::clamp(t, 0, 7)];
}

Image trimmed(const Image& img) {
  // Collects the bounds of all pixels that are not 0. If there are none, x1 is still -1 and a
  // single empty pixel is returned, so the result always has a size.
  int x0 = img.w, y0 = img.h, x1 = -1, y1 = -1;
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x)
      if (img.at(x, y))
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  if (x1 < 0) return Image(1, 1);
  return crop(img, x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

Image caption(const std::string& text, int scale, ShadeFn fn) {
  // The margin of two pixels on each side leaves room for the outline, which is added before
  // trimming so that it counts towards the final size.
  Image img(textWidth(text, scale) + 4, 7 * scale + 4);
  paintText(img, text, 2, 2, scale, shade(kYellow, 7), fn);
  outline(img, col::kOutline);
  return trimmed(img);
}

Image miniShip() {
  // Taking columns 0, 2 and so on to 22 and rows 0 to 20 halves the ship. Pixels are dropped and
  // not averaged, since indices cannot be blended.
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
  // The 20 extra pixels stay clear between the word and the small ship; the digits are sprites of
  // their own, made by livesDigit.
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
  // d must be a single digit, as it is added to the character '0'.
  Image label = caption(std::string(1, static_cast<char>('0' + d)), 1, goldShade);
  // The same height of 13 and the same one-row gap below the text as in hudLives and hudScore, so
  // the three line up when drawn at one y.
  Image img(label.w, 13);
  blit(img, label, 0, img.h - label.h - 1);
  return img;
}

// Indexed by the level counted from 0, so the order must follow that of the levels.
const char* const kLevelNames[kLevels] = {"HOMEWORLD", "ORBIT", "ASTEROIDS", "THE FLEET",
                                          "MOTHERSHIP"};

// A 60-pixel-wide banner, so that at its fixed place it stands centred on the screen.
Image banner(int level) {
  const int w = 60;
  Image img(w, 44);
  Image word = caption("LEVEL", 2, chromeShade);
  // The level counts from 0 but is shown from 1, so level 0 reads "- 1 -".
  Image number = caption(std::string("- ") + static_cast<char>('1' + level) + " -", 2, chromeShade);
  Image name = caption(kLevelNames[level], 1, goldShade);
  blit(img, word, (w - word.w) / 2, 0);
  blit(img, number, (w - number.w) / 2, word.h + 1);
  blit(img, name, (w - name.w) / 2, word.h + number.h + 3);
  // Only empty rows at the bottom are cut, and at least one row is kept. The width stays 60 even
  // for a short name, because cutting the sides would move the text off its centred place.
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
  Image img = bonusShell(kGrey, 1, 7);
  // A banded metal pod with a red seam light: shoot it open.
  for (int x = 1; x < 19; ++x)
    if (img.at(x, 10)) img.set(x, 10, shade(kGrey, 1)), img.set(x, 9, shade(kGrey, 2));
  // The red lamp is painted over the dark seam, in the same rows 9 and 10, and so has to follow
  // it.
  fillRect(img, 8, 9, 11, 10, shade(kRed, 6));
  img.set(9, 9, shade(kRed, 7));
  return finish(img);
}

Image openBonus(int type) {
  // Colours and labels share the index type, 0 to 2, which bonusObject gets by subtracting 1 from
  // its state.
  static const uint8_t ramps[3] = {kGreen, kYellow, kCyan};
  static const char* const labels[3] = {"1UP", "500", "!"};
  Image img = bonusShell(ramps[type], 2, 7);
  Image ring = ellipseMask(20, 20, 10, 10, 9.5, 9.5);
  Image inner = ellipseMask(20, 20, 10, 10, 7.5, 7.5);
  // Runs over all 20 by 20 pixels by flat index, with i % 20 as column and i / 20 as row; this
  // works because the three images have the same size. The ring is bright where column plus row is
  // under 18, the upper left, and dark elsewhere.
  for (int i = 0; i < 400; ++i)
    if (ring.px[i] && !inner.px[i]) img.px[i] = shade(ramps[type], (i % 20 + i / 20) < 18 ? 7 : 3);
  std::string t = labels[type];
  Image text(20, 20);
  // Dark letters with a light edge stay readable on each of the three ball colours.
  paintText(text, t, (20 - textWidth(t, 1)) / 2, 6, 1, shade(kGrey, 0));
  outline(text, shade(kGrey, 7));
  if (type == 2) {
    // Invincibility: a star instead of a word.
    text = Image(20, 20);
    std::vector<Pt> star;
    for (int i = 0; i < 10; ++i) {
      // Ten points 36 degrees apart alternate between radius 7.5 and 3.2, which makes five tips.
      // Starting at minus a quarter turn puts the first tip at the top.
      double a = -M_PI / 2 + i * M_PI / 5, r = (i & 1) ? 3.2 : 7.5;
      star.push_back({10 + std::cos(a) * r, 10.5 + std::sin(a) * r});
    }
    paintBevel(text, polyMask(20, 20, star), kYellow, 5);
  }
  blit(img, text, 0, 0);
  return finish(img);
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
  // Index 255 is the white shared by all palettes and makes the hot core; the fire shades get
  // darker towards the tail.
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
              shade(kCyan, 6));
    paintFlat(img, polyMask(s, s, {{3.5, 1.5}, {5.5, 3.5}, {3.5, 5.5}, {1.5, 3.5}}), 255);
  }
  // Bullets do not pass through finish, so they have no dark edge; their white centre stands out
  // by itself.
  return img;
}

// Frame f of an explosion of size s: a hot ball that swells, breaks up and fades.
Image explosion(int s, int f, uint32_t seed) {
  Image img(s, s);
  const double c = s / 2.0;
  // Outer and inner radius of each frame as a share of the size, so f must be 0 to 4. The first
  // two frames are solid, then a hole opens faster than the ball grows and leaves a thinning ring.
  const double radius[5] = {0.22, 0.38, 0.48, 0.5, 0.5};
  const double hollow[5] = {0.0, 0.0, 0.18, 0.32, 0.42};
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      double dx = (x + 0.5 - c) / s, dy = (y + 0.5 - c) / s;
      double d = std::sqrt(dx * dx + dy * dy);
      // The same noise moves both radii, which makes the edges ragged without thinning the ring
      // much. Adding f to the seed gives every frame its own pattern.
      double n = fractalNoise(x, y, 8, seed + f, 3) - 0.5;
      double r = radius[f] + n * 0.18, in = hollow[f] + n * 0.2;
      if (d > r || d < in) continue;
      // Heat is 1 at the inner edge and 0 at the outer one. The max keeps a very thin ring from
      // dividing by almost nothing.
      double heat = 1.0 - (d - in) / std::max(0.01, r - in);
      // Later frames are cooler: in frame 4 only 32 percent of the heat is left before the noise
      // is added.
      heat = heat * (1.0 - f * 0.17) + n * 0.5;
      // The last two frames also lose pixels at random. The limit is 0.80 in frame 3 and 0.95 in
      // frame 4, so only a few sparks are left at the end.
      if (f >= 3 && hashUnit(x, y, seed + 7 * f) < 0.35 + 0.15 * f) continue;
      // Heat 1 becomes 9 and is capped at fire shade 7, while 0.2 becomes 2 and gives fire shade
      // 1. Anything cooler turns dark red in the early frames and grey smoke in the last two;
      // shade catches values below zero.
      int sh = static_cast<int>(std::lround(heat * 9));
      uint8_t colour = sh >= 2 ? shade(kFire, std::min(7, sh - 1))
                               : shade(f >= 3 ? kGrey : kRed, f >= 3 ? 3 : 3 + sh);
      img.set(x, y, colour);
    }
  return img;
}

}  // namespace

// The grid is parsed and mirrored anew at every call, and the caller gets an image of its own to
// recolour or scale.
Image playerShip() {
  return symmetricFromHalf(parseGrid(kShipHalf, kShipLegend), true);
}

// State 0 is the closed pod; 1, 2 and 3 are the extra life, the points and the star.
Image bonusObject(int state) {
  return state == 0 ? closedBonus() : openBonus(state - 1);
}

// A sprite's number is its place in this list, so inserting or removing one shifts all that
// follow. With five levels the digits are 3 to 11, the HUD 12 to 14, the banners 15 to 19, the
// bonus objects 20 to 23, the large explosion 24 to 28, then a pod at 29 and the shot at 30.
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
  // All five frames get the same base seed, as explosion adds the frame number itself.
  for (int f = 0; f < 5; ++f) s.push_back(explosion(34, f, 900));
  s.push_back(bonusObject(0));
  s.push_back(shot());
  for (int i = 0; i < 3; ++i) s.push_back(explosion(12, i, 950 + i));  // spares
  return s;
}

// level counts from 0 and must be below kLevels, since it indexes the table directly. The nine
// images follow the order of the enemy array.
std::vector<Image> enemySprites(int level) {
  const LevelCrafts& lc = kLevelCrafts[level];
  std::vector<Image> s;
  for (Style st : lc.enemy) s.push_back(craft(st, lc.main));
  return s;
}

std::vector<Image> secondEnemySprites(int level) {
  const LevelCrafts& lc = kLevelCrafts[level];
  std::vector<Image> s;
  // Uses the second look, so a style found in both groups still appears in different colours
  // within a level.
  for (Style st : lc.secondEnemy) s.push_back(craft(st, lc.second));
  return s;
}

std::vector<Image> bulletSprites() {
  // The round magenta bullet comes first and the cyan diamond second.
  return {bullet(0), bullet(1)};
}

std::vector<Image> explosionBSprites() {
  std::vector<Image> s;
  // Five frames at 24 pixels, smaller than the 34 of the common list; the other seed gives them
  // different ragged edges.
  for (int f = 0; f < 5; ++f) s.push_back(explosion(24, f, 700));
  return s;
}

}  // namespace kdisk
