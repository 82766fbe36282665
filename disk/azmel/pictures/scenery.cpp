/*
 * Builds each scenery piece from canvas shapes, laid from back to front, since whatever is drawn
 * later covers what is below it. Sizes derive from the one height or radius passed in, so a piece
 * keeps its proportions at different scales. Nothing is remembered between calls; even the stars
 * depend only on their arguments.
 */
#include "scenery.h"

#include <cmath>

namespace azpic {

void statuette(Canvas& c, double cx, double baseY, double height) {
  // One unit is a hundredth of the height, and heights are subtracted from the base because y
  // grows downward. At height 300, the plinth is 36 pixels high.
  const double u = height / 100.0;
  const double b = baseY;
  // The floor keeps lines visible on small figures: at height 46 the scaled radius would be only
  // 0.32.
  const double thin = std::max(0.6, 0.7 * u);
  // Base: a dark plinth, then a gold collar the figure stands on.
  c.fillRect(int(cx - 17 * u), int(b - 12 * u), int(cx + 17 * u), int(b), DarkGrey);
  c.fillRect(int(cx - 17 * u), int(b - 12 * u), int(cx + 17 * u), int(b - 11 * u), LightGrey);
  c.fillRect(int(cx - 11 * u), int(b - 20 * u), int(cx + 11 * u), int(b - 12 * u), Brown);
  c.fillRect(int(cx - 11 * u), int(b - 17 * u), int(cx + 11 * u), int(b - 15 * u), Yellow);
  c.ellipse(cx, b - 20 * u, 8 * u, 1.6 * u, Yellow);
  // The figure, feet together, a long slim body widening to the shoulders.
  const std::vector<Point> body = {
      {cx - 3.2 * u, b - 20 * u}, {cx + 3.2 * u, b - 20 * u}, {cx + 2.6 * u, b - 30 * u},
      {cx + 4.2 * u, b - 46 * u}, {cx + 4.6 * u, b - 58 * u}, {cx + 4.2 * u, b - 66 * u},
      {cx + 7.4 * u, b - 76 * u}, {cx + 6.6 * u, b - 81 * u}, {cx + 2.2 * u, b - 83 * u},
      {cx - 2.2 * u, b - 83 * u}, {cx - 6.6 * u, b - 81 * u}, {cx - 7.4 * u, b - 76 * u},
      {cx - 4.2 * u, b - 66 * u}, {cx - 4.6 * u, b - 58 * u}, {cx - 4.2 * u, b - 46 * u},
      {cx - 2.6 * u, b - 30 * u}};
  // The shading below finds the figure by testing for yellow, so body, neck and head must all be
  // painted before it. It reads pixels with at, which does no clipping, so the figure has to lie
  // inside the canvas.
  c.polygon(body, Yellow);
  c.fillRect(int(cx - 1.6 * u), int(b - 87 * u), int(cx + 1.6 * u), int(b - 82 * u), Yellow);
  c.ellipse(cx, b - 91 * u, 3.9 * u, 4.6 * u, Yellow);
  // Shade the right side brown; a white highlight runs down the left.
  for (int y = int(b - 97 * u); y <= int(b - 20 * u); ++y)
    for (int x = int(cx + 1.2 * u); x <= int(cx + 9 * u); ++x)
      if (c.at(x, y) == Yellow) c.set(x, y, Mix{Yellow, Brown, 7});
  // Arms folded over the chest, holding a sword that runs down to the feet.
  c.thickLine({cx - 6.6 * u, b - 77 * u}, {cx - 4.4 * u, b - 66 * u}, thin, Brown);
  c.thickLine({cx - 4.4 * u, b - 66 * u}, {cx + 1.5 * u, b - 63 * u}, thin, Brown);
  c.thickLine({cx + 6.6 * u, b - 77 * u}, {cx + 4.4 * u, b - 66 * u}, thin, Brown);
  c.thickLine({cx + 4.4 * u, b - 66 * u}, {cx - 1.5 * u, b - 63 * u}, thin, Brown);
  c.thickLine({cx, b - 62 * u}, {cx, b - 24 * u}, thin * 0.8, Brown);
  c.thickLine({cx - 2.5 * u, b - 60 * u}, {cx + 2.5 * u, b - 60 * u}, thin * 0.8, Brown);
  c.thickLine({cx - 2.4 * u, b - 56 * u}, {cx - 2.0 * u, b - 32 * u}, thin * 0.8, White);
  c.thickLine({cx - 5.6 * u, b - 78 * u}, {cx - 3.2 * u, b - 68 * u}, thin * 0.8, White);
  c.disc(cx - 1.6 * u, b - 93 * u, std::max(0.8, 1.1 * u), White);
}

void filmReel(Canvas& c, double cx, double cy, double r) {
  c.disc(cx, cy, r, LightGrey);
  c.ring(cx, cy, r * 0.9, r, DarkGrey);
  for (int k = 0; k < 5; ++k) {
    // Five holes, 72 degrees apart, starting at the top. They reach from 0.33 r to 0.77 r and so
    // clear both hub and rim.
    const double a = (k * 72.0 - 90.0) * M_PI / 180.0;
    c.disc(cx + 0.55 * r * std::cos(a), cy + 0.55 * r * std::sin(a), 0.22 * r, Black);
  }
  c.disc(cx, cy, 0.14 * r, DarkGrey);
  c.disc(cx, cy, 0.05 * r, Black);
}

void filmStrip(Canvas& c, int x1, int x2, int y, int h) {
  c.fillRect(x1, y, x2, y + h - 1, Black);
  const int hole = std::max(2, h / 8);
  for (int x = x1 + 4; x + 6 <= x2; x += 16) {
    c.fillRect(x, y + hole, x + 7, y + 2 * hole, LightGrey);
    c.fillRect(x, y + h - 1 - 2 * hole, x + 7, y + h - 1 - hole, LightGrey);
  }
  // Frames are 4:3 in the height left between the hole rows. For h = 40 a hole is 5 high, leaving
  // 10, so frames are 13 wide. Below h = 13 no height would be left.
  const int frameW = (h - 6 * hole) * 4 / 3;
  for (int x = x1 + 8; x + frameW <= x2 - 4; x += frameW + 8)
    c.fillRect(x, y + 3 * hole, x + frameW - 1, y + h - 1 - 3 * hole, DarkGrey);
}

void spotlightBeam(Canvas& c, Point source, Point farLeft, Point farRight, Mix light) {
  c.polygon({source, farLeft, farRight}, light);
  // The lamp comes after the beam, which would otherwise cover it.
  c.disc(source.x, source.y, 6, White);
}

void starField(Canvas& c, int x1, int y1, int x2, int y2, int count, unsigned seed) {
  unsigned s = seed;
  auto next = [&s] {
    // Unsigned arithmetic wraps, so the sequence repeats exactly for a seed. The higher bits are
    // used because the low ones of such a generator repeat quickly.
    s = s * 1103515245u + 12345u;
    return (s >> 16) & 0x7FFF;
  };
  for (int i = 0; i < count; ++i) {
    const int x = x1 + int(next() % unsigned(x2 - x1 + 1));
    const int y = y1 + int(next() % unsigned(y2 - y1 + 1));
    // Three numbers are drawn per star, in this order; adding or moving a draw changes the whole
    // sky. Of the eight kinds, five are white, two light cyan and one yellow.
    const unsigned kind = next() % 8;
    c.set(x, y, kind < 5 ? White : kind < 7 ? LightCyan : Yellow);
    if (kind == 0) {  // a few bright ones get a cross
      c.set(x - 1, y, LightGrey), c.set(x + 1, y, LightGrey);
      c.set(x, y - 1, LightGrey), c.set(x, y + 1, LightGrey);
    }
  }
}

void redCarpet(Canvas& c, double farY, double farHalf, double nearY, double nearHalf, double cx) {
  c.polygon({{cx - farHalf, farY}, {cx + farHalf, farY}, {cx + nearHalf, nearY}, {cx - nearHalf, nearY}},
            Red);
  // Each border takes 8 percent of the half width, so it widens towards the viewer: 4.8 pixels for
  // a half width of 60, 12 for 150.
  const double edge = 0.08;
  c.polygon({{cx - farHalf, farY}, {cx - farHalf * (1 - edge), farY},
             {cx - nearHalf * (1 - edge), nearY}, {cx - nearHalf, nearY}},
            LightRed);
  c.polygon({{cx + farHalf * (1 - edge), farY}, {cx + farHalf, farY}, {cx + nearHalf, nearY},
             {cx + nearHalf * (1 - edge), nearY}},
            LightRed);
}

}  // namespace azpic
