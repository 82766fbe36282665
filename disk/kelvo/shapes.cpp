/*
 * Turns outlines into one-bit masks and paints such masks into an image with palette shades. A
 * caller makes a mask with polyMask or ellipseMask and hands it to one of the painters. Mask
 * coordinates serve directly as image coordinates, so both must have the same origin. Pixels
 * outside the mask are left alone, which lets shapes be layered by painting one after another.
 */
#include "shapes.h"

#include <algorithm>
#include <cmath>

#include "palette.h"

namespace kdisk {

Image polyMask(int w, int h, const std::vector<Pt>& pts) {
  Image m(w, h);
  const size_t n = pts.size();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double px = x + 0.5, py = y + 0.5;
      bool in = false;
      // j trails i and starts at the last point, so the closing edge is tested too. With no points
      // the loop never runs and the mask stays empty.
      for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Pt &a = pts[i], &b = pts[j];
        // The first test is false for a horizontal edge, so the division never meets equal y
        // values. It also counts a corner shared by two edges once.
        if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) in = !in;
      }
      if (in) m.px[y * w + x] = 1;
    }
  return m;
}

Image ellipseMask(int w, int h, double cx, double cy, double rx, double ry) {
  Image m(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      if (dx * dx + dy * dy <= 1.0) m.px[y * w + x] = 1;
    }
  return m;
}

void paintBevel(Image& img, const Image& mask, uint8_t ramp, int base) {
  for (int y = 0; y < mask.h; ++y)
    for (int x = 0; x < mask.w; ++x) {
      if (!mask.at(x, y)) continue;
      int s = base;
      // The bright rim wins where a pixel has both edges open, as in a part one pixel wide. shade
      // keeps the result within the ramp's eight shades.
      if (!mask.at(x, y - 1) || !mask.at(x - 1, y))
        s += 2;
      else if (!mask.at(x, y + 1) || !mask.at(x + 1, y))
        s -= 2;
      img.set(x, y, shade(ramp, s));
    }
}

void paintSphere(Image& img, const Image& mask, uint8_t ramp, int lo, int hi) {
  // The bounds start inside out, so x1 is still -1 if the mask is empty, and the radii below are
  // at least 0.5 otherwise.
  int x0 = mask.w, y0 = mask.h, x1 = -1, y1 = -1;
  for (int y = 0; y < mask.h; ++y)
    for (int x = 0; x < mask.w; ++x)
      if (mask.at(x, y)) {
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  if (x1 < 0) return;
  double cx = (x0 + x1 + 1) / 2.0, cy = (y0 + y1 + 1) / 2.0;
  double rx = (x1 - x0 + 1) / 2.0, ry = (y1 - y0 + 1) / 2.0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      if (!mask.at(x, y)) continue;
      double nx = (x + 0.5 - cx) / rx, ny = (y + 0.5 - cy) / ry;
      // The brightest spot is up and left of the centre. At the centre itself d is about 0.38 and
      // light 0.62, so lo 1 and hi 7 give shade 1 + 4 = 5.
      double d = std::sqrt((nx + 0.45) * (nx + 0.45) + (ny + 0.5) * (ny + 0.5)) / 1.75;
      double light = std::clamp(1.0 - d, 0.0, 1.0);
      int s = lo + static_cast<int>(std::lround(light * (hi - lo)));
      img.set(x, y, shade(ramp, s));
    }
}

void paintFlat(Image& img, const Image& mask, uint8_t colour) {
  for (int y = 0; y < mask.h; ++y)
    for (int x = 0; x < mask.w; ++x)
      if (mask.at(x, y)) img.set(x, y, colour);
}

std::vector<Pt> mirrored(const std::vector<Pt>& leftHalf, int w) {
  std::vector<Pt> pts = leftHalf;
  // The copy runs backwards so that the outline continues round the shape; in the same order the
  // edges would cross.
  for (auto it = leftHalf.rbegin(); it != leftHalf.rend(); ++it) pts.push_back({w - it->x, it->y});
  return pts;
}

}  // namespace kdisk
