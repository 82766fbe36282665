// The enemy craft of every level, drawn nose down (they fly towards the player).
#include <cmath>

#include "palette.h"
#include "shapes.h"
#include "sprite_art.h"

namespace kdisk {

namespace {

// The colour choice for one group of craft. The members are not written into the picture as they
// are: they go to the paint calls as a base colour or through shade(), which picks a step.
struct Look {
  uint8_t hull, accent, glow;
};

// Both frames share the same geometry and differ only in colour, so swapping them blinks the craft
// without moving its edge. Frame 0 has dim lamps (shade 2) and the accent sphere painted with 4,
// 7; frame 1 has bright lamps (shade 7) and the sphere with 2, 4.
Image drone(Look k, int frame) {
  const int w = 22, h = 20;
  Image img(w, h);
  paintBevel(img, polyMask(w, h, mirrored({{1, 8}, {5, 5}, {7, 12}, {3, 15}}, w)), k.hull, 4);
  paintSphere(img, ellipseMask(w, h, 11, 9.5, 7, 7.5), k.hull, 1, 7);
  paintSphere(img, ellipseMask(w, h, 11, 12, 3.2, 3.2), k.accent, frame ? 2 : 4, frame ? 4 : 7);
  uint8_t lamp = frame ? shade(k.glow, 7) : shade(k.glow, 2);
  // Single pixels mirror about w - 1, so the x values of a pair add up to 21: 2 and 19, 3 and 18.
  // The lamps are set before outlined() so that it sees them as part of the craft.
  img.set(2, 10, lamp), img.set(19, 10, lamp), img.set(3, 11, lamp), img.set(18, 11, lamp);
  return outlined(img);
}

Image dart(Look k) {
  const int w = 16, h = 24;
  Image img(w, h);
  paintBevel(img, polyMask(w, h, mirrored({{0, 2}, {4, 6}, {6, 14}, {8, 23}}, w)), k.hull, 4);
  paintBevel(img, polyMask(w, h, mirrored({{5, 0}, {6, 3}, {8, 4}}, w)), k.accent, 4);
  paintSphere(img, ellipseMask(w, h, 8, 13, 1.8, 3.5), k.accent, 3, 7);
  img.set(6, 1, shade(k.glow, 7)), img.set(9, 1, shade(k.glow, 7));
  return outlined(img);
}

Image gunship(Look k) {
  const int w = 28, h = 20;
  Image img(w, h);
  paintBevel(img, polyMask(w, h, mirrored({{0, 6}, {6, 2}, {10, 1}, {11, 15}, {4, 12}}, w)), k.hull,
             4);
  // These two barrels are written out in full. Polygon corners are pixel edges and mirror about w,
  // not w - 1: 28 - 9 = 19 and 28 - 7 = 21.
  paintBevel(img, polyMask(w, h, {{7, 10}, {9, 10}, {9, 19}, {7, 19}}), shade(kGrey, 0), 4);
  paintBevel(img, polyMask(w, h, {{19, 10}, {21, 10}, {21, 19}, {19, 19}}), shade(kGrey, 0), 4);
  paintSphere(img, ellipseMask(w, h, 14, 9, 4.5, 5.5), k.accent, 2, 7);
  img.set(2, 7, shade(k.glow, 7)), img.set(25, 7, shade(k.glow, 7));
  return outlined(img);
}

Image claw(Look k) {
  const int w = 22, h = 22;
  Image img(w, h);
  paintBevel(img, polyMask(w, h, mirrored({{3, 1}, {8, 0}, {9, 8}, {6, 13}, {4, 21}, {1, 12}}, w)),
             k.hull, 4);
  // The half outline above stops at x = 9, short of the centre at 11. This sphere spans x 7 to 15
  // and covers the middle between the two sides.
  paintSphere(img, ellipseMask(w, h, 11, 7, 4, 5), k.accent, 2, 7);
  img.set(9, 7, shade(k.glow, 7)), img.set(12, 7, shade(k.glow, 7));
  return outlined(img);
}

Image patrol(Look k) {
  const int w = 24, h = 20;
  Image img(w, h);
  paintBevel(img, polyMask(w, h, mirrored({{0, 10}, {5, 2}, {9, 1}, {9, 19}, {5, 18}}, w)), k.hull,
             4);
  paintSphere(img, ellipseMask(w, h, 12, 10, 5, 5), k.accent, 1, 7);
  // The barrel ends at y = 20, the bottom edge of the image, so it points the way the craft flies.
  // It comes after the sphere in order to lie on top of it.
  paintFlat(img, polyMask(w, h, {{11, 12}, {13, 12}, {13, 20}, {11, 20}}), shade(kGrey, 5));
  img.set(3, 10, shade(k.glow, 7)), img.set(20, 10, shade(k.glow, 7));
  return outlined(img);
}

Image tank(Look k) {
  const int w = 20, h = 22;
  Image img(w, h);
  for (int side = 0; side < 2; ++side) {
    // Each track is 4 wide, at x 1 to 5 and 15 to 19, which leaves exactly the 5 to 15 that the
    // hull below fills.
    int x0 = side ? 15 : 1;
    paintBevel(img,
               polyMask(w, h, {{double(x0), 2}, {x0 + 4.0, 2}, {x0 + 4.0, 20}, {double(x0), 20}}),
               kGrey, 2);
    // Tread marks fall on rows 3, 6, 9, 12, 15 and 18. The comma joins both set calls into one
    // statement; with a semicolon and no braces the second would drop out of the loop.
    for (int y = 3; y < 20; y += 3)
      img.set(x0 + 1, y, shade(kGrey, 5)), img.set(x0 + 2, y, shade(kGrey, 5));
  }
  paintBevel(img, polyMask(w, h, {{5, 4}, {15, 4}, {15, 18}, {5, 18}}), k.hull, 4);
  paintSphere(img, ellipseMask(w, h, 10, 10, 4, 4), k.accent, 2, 7);
  paintFlat(img, polyMask(w, h, {{9, 12}, {11, 12}, {11, 22}, {9, 22}}), shade(kGrey, 6));
  return outlined(img);
}

Image mine(Look k) {
  const int w = 20, h = 20;
  Image img(w, h);
  for (int i = 0; i < 8; ++i) {
    double a = i * M_PI / 4;
    // x and y are the top left pixel of a 2 by 2 stud, with the studs 45 degrees apart. For i = 0,
    // x is 10 + 8.5 - 0.5 = 18, so the stud covers columns 18 and 19, the last of the 20. The
    // smallest start, at i = 4, is 1, so no stud is clipped.
    int x = static_cast<int>(std::lround(10 + std::cos(a) * 8.5 - 0.5));
    int y = static_cast<int>(std::lround(10 + std::sin(a) * 8.5 - 0.5));
    fillRect(img, x, y, x + 1, y + 1, shade(k.accent, 6));
  }
  paintSphere(img, ellipseMask(w, h, 10, 10, 6.5, 6.5), k.hull, 1, 7);
  paintSphere(img, ellipseMask(w, h, 10, 10, 2, 2), k.glow, 5, 7);
  return outlined(img);
}

Image interceptor(Look k) {
  const int w = 26, h = 20;
  Image img(w, h);
  paintBevel(img, polyMask(w, h, mirrored({{0, 16}, {3, 4}, {9, 2}, {11, 10}}, w)), k.hull, 4);
  // The body starts at x = 9 while the wings reach 11, so it has to be painted after them to cover
  // their roots. Both use the hull colour; the last argument, 5 instead of 4, sets them apart.
  paintBevel(img, polyMask(w, h, mirrored({{9, 0}, {11, 1}, {12, 19}}, w)), k.hull, 5);
  paintSphere(img, ellipseMask(w, h, 13, 11, 2.5, 4), k.accent, 3, 7);
  img.set(1, 15, shade(k.glow, 7)), img.set(24, 15, shade(k.glow, 7));
  return outlined(img);
}

Image turret(Look k) {
  const int w = 20, h = 20;
  Image img(w, h);
  // The base is grey whatever the level; the level's colours appear on the dome, the barrel and
  // the four corner lamps.
  paintBevel(img,
             polyMask(w, h, mirrored({{1, 4}, {4, 1}, {10, 1}, {10, 19}, {4, 19}, {1, 16}}, w)),
             kGrey, 3);
  paintSphere(img, ellipseMask(w, h, 10, 9, 5, 5), k.hull, 1, 7);
  paintFlat(img, polyMask(w, h, {{9, 11}, {11, 11}, {11, 20}, {9, 20}}), shade(k.accent, 6));
  img.set(3, 4, shade(k.glow, 7)), img.set(16, 4, shade(k.glow, 7)),
      img.set(3, 15, shade(k.glow, 7)), img.set(16, 15, shade(k.glow, 7));
  return outlined(img);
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
  return outlined(img);
}

Image sweeper(Look k, int frame) {
  const int w = 22, h = 22;
  Image img(w, h);
  for (int i = 0; i < 4; ++i) {
    // Four blades stand 90 degrees apart, so a turn of 45 degrees is half a step and another one
    // gives frame 0 again. Two images are therefore enough for an endless spin.
    double a = i * M_PI / 2 + (frame ? M_PI / 4 : 0);
    // (c, s) points along the blade and (px, py) across it. For i = 0 in frame 0 the corners are
    // (11, 13), (21, 13.5), (21.5, 11) and (11, 9.5), just inside the 22 pixel image.
    double c = std::cos(a), s = std::sin(a), px = -s, py = c;
    std::vector<Pt> blade = {{11 + px * 2, 11 + py * 2},
                             {11 + c * 10 + px * 2.5, 11 + s * 10 + py * 2.5},
                             {11 + c * 10.5, 11 + s * 10.5},
                             {11 - px * 1.5, 11 - py * 1.5}};
    paintBevel(img, polyMask(w, h, blade), k.hull, 4);
  }
  paintSphere(img, ellipseMask(w, h, 11, 11, 4.5, 4.5), k.accent, 2, 7);
  paintFlat(img, ellipseMask(w, h, 11, 11, 1.5, 1.5), shade(k.glow, 7));
  return outlined(img);
}

// Side-entry fighter pointing left; mirrored for the one entering from the left.
Image sideFighter(Look k) {
  const int w = 28, h = 16;
  Image img(w, h);
  paintBevel(img, polyMask(w, h, {{0, 9}, {8, 5}, {24, 5}, {27, 8}, {24, 12}, {8, 12}}), k.hull, 4);
  paintBevel(img, polyMask(w, h, {{14, 5}, {22, 0}, {25, 0}, {21, 6}}), k.hull, 3);
  paintBevel(img, polyMask(w, h, {{14, 12}, {22, 16}, {25, 16}, {21, 11}}), k.hull, 3);
  paintSphere(img, ellipseMask(w, h, 9, 8.5, 3.5, 2.2), k.accent, 3, 7);
  // The engine glow sits at the tail, opposite the nose at x = 0. mirrorX moves both, so the
  // right-facing version needs no drawing of its own.
  fillRect(img, 26, 7, 27, 9, shade(k.glow, 7));
  return outlined(img);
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
  paintBevel(img, polyMask(w, h, mirrored({{6, 12}, {12, 8}, {16, 9}, {15, 22}, {8, 20}}, w)),
             k.hull, 5);
  paintSphere(img, ellipseMask(w, h, 19, 16, 5, 6), k.accent, 1, 7);
  for (int side = 0; side < 2; ++side) {
    // The gun domes are centred at 9 and 38 - 9 = 29. Each barrel starts at y = 21, inside its
    // dome, and is painted after it.
    double cx = side ? 29 : 9;
    paintSphere(img, ellipseMask(w, h, cx, 20, 3, 3), kGrey, 2, 7);
    paintFlat(img, polyMask(w, h, {{cx - 0.8, 21}, {cx + 0.8, 21}, {cx + 0.8, 28}, {cx - 0.8, 28}}),
              shade(kGrey, 6));
  }
  for (int x : {4, 33}) img.set(x, 11, shade(k.glow, 7));
  fillRect(img, 17, 1, 20, 2, shade(k.glow, 6));
  return outlined(img);
}

Image saucer(Look k, bool legs) {
  const int w = 28, h = 22;
  Image img(w, h);
  // The legs come first so that the disc covers their tops, which start at y = 12 inside it. Their
  // feet lean outwards: the left leg goes from x 4..6 to 2..4, the right one from 21..23 to
  // 23..25.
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
  for (int i = 0; i < 5; ++i) img.set(4 + i * 5, 13, shade(k.glow, (i & 1) ? 5 : 7));
  return outlined(img);
}

Image pod(Look k) {
  const int w = 18, h = 22;
  Image img(w, h);
  paintSphere(img, ellipseMask(w, h, 9, 10, 7.5, 9.5), k.hull, 1, 7);
  // Painted after the ball, whose lower edge is at y = 19.5, so this collar wraps across its lower
  // part.
  paintBevel(img, polyMask(w, h, {{0, 18}, {5, 14}, {13, 14}, {18, 18}, {13, 21}, {5, 21}}),
             k.accent, 4);
  paintFlat(img, ellipseMask(w, h, 9, 8, 2, 2), shade(k.glow, 7));
  return outlined(img);
}

// Frame, direction and legs are part of the style, so an animation step is simply another image in
// a slot. kSideLeft and kSideRight name the way the nose points, not the side of entry: a craft
// entering from the left uses kSideRight.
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

// Maps a style to its painter and its fixed arguments. A new style needs a case here, or it ends
// up as the empty image returned at the bottom and is stored as a 0 by 0 sprite.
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

// The nine enemy styles are painted with main, the seven others with second. Array order is sprite
// order in the files, so moving an entry changes which craft a slot shows. A list that is too
// short still compiles and fills the rest with kDrone0, the zero value.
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

}  // namespace

// level counts from 0 and is not checked, so it must be below kLevels. The result keeps slot
// order, including styles that differ only in frame, because the sprites are found by position.
std::vector<Image> enemySprites(int level) {
  const LevelCrafts& lc = kLevelCrafts[level];
  std::vector<Image> s;
  for (Style st : lc.enemy) s.push_back(craft(st, lc.main));
  return s;
}

// Works like enemySprites but with the second colours. These images go into a file of their own,
// since other shared sets stand between the two groups in a level's list.
std::vector<Image> secondEnemySprites(int level) {
  const LevelCrafts& lc = kLevelCrafts[level];
  std::vector<Image> s;
  for (Style st : lc.secondEnemy) s.push_back(craft(st, lc.second));
  return s;
}

}  // namespace kdisk
