/*
 * Turns shapes into colour numbers in one 640 x 480 buffer, where later drawing replaces earlier.
 * Slanted, curved and mixed shapes reach it through set, which drops pixels outside the picture,
 * so they may hang over its edges; the plain fillRect clamps its loops and writes directly. Lines
 * are built from discs, discs are ellipses, and both polygon fills share one scan converter.
 */
#include "canvas16.h"

#include <algorithm>
#include <cmath>

namespace azpic {
namespace {
// Bayer 4 x 4 thresholds.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
}  // namespace

// Thresholds run from 0 to 15, so level 3 gives b to 3 pixels of every 4 x 4 block. The pattern is
// tied to picture coordinates, so neighbouring mixed areas join without a seam.
void Canvas::set(int x, int y, Mix m) {
  set(x, y, kBayer[y & 3][x & 3] < m.level ? m.b : m.a);
}

void Canvas::fillRect(int x1, int y1, int x2, int y2, uint8_t c) {
  for (int y = std::max(0, y1); y <= std::min(kHeight - 1, y2); ++y)
    for (int x = std::max(0, x1); x <= std::min(kWidth - 1, x2); ++x) pix_[y * kWidth + x] = c;
}

void Canvas::fillRect(int x1, int y1, int x2, int y2, Mix m) {
  for (int y = std::max(0, y1); y <= std::min(kHeight - 1, y2); ++y)
    for (int x = std::max(0, x1); x <= std::min(kWidth - 1, x2); ++x) set(x, y, m);
}

void Canvas::frameRect(int x1, int y1, int x2, int y2, uint8_t c, int t) {
  fillRect(x1, y1, x2, y1 + t - 1, c);
  fillRect(x1, y2 - t + 1, x2, y2, c);
  fillRect(x1, y1, x1 + t - 1, y2, c);
  fillRect(x2 - t + 1, y1, x2, y2, c);
}

void Canvas::gradient(int x1, int y1, int x2, int y2, uint8_t a, uint8_t b, int levelTop,
                      int levelBottom) {
  for (int y = y1; y <= y2; ++y) {
    const double f = y2 == y1 ? 0.0 : double(y - y1) / (y2 - y1);
    const int level = int(std::lround(levelTop + f * (levelBottom - levelTop)));
    for (int x = x1; x <= x2; ++x) set(x, y, Mix{a, b, level});
  }
}

void Canvas::disc(double cx, double cy, double r, uint8_t c) { ellipse(cx, cy, r, r, c); }

void Canvas::ring(double cx, double cy, double r1, double r2, uint8_t c) {
  for (int y = int(cy - r2) - 1; y <= int(cy + r2) + 1; ++y)
    for (int x = int(cx - r2) - 1; x <= int(cx + r2) + 1; ++x) {
      const double d = std::hypot(x - cx, y - cy);
      if (d >= r1 && d <= r2) set(x, y, c);
    }
}

void Canvas::ellipse(double cx, double cy, double rx, double ry, uint8_t c) {
  for (int y = int(cy - ry) - 1; y <= int(cy + ry) + 1; ++y)
    for (int x = int(cx - rx) - 1; x <= int(cx + rx) + 1; ++x) {
      const double u = (x - cx) / rx, v = (y - cy) / ry;
      if (u * u + v * v <= 1.0) set(x, y, c);
    }
}

template <class Paint>
void Canvas::scanPolygon(const std::vector<Point>& pts, Paint paint) {
  if (pts.size() < 3) return;
  double ymin = pts[0].y, ymax = pts[0].y;
  for (const Point& p : pts) ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
  std::vector<double> xs;
  for (int y = std::max(0, int(std::floor(ymin))); y <= std::min(kHeight - 1, int(std::ceil(ymax))); ++y) {
    const double sy = y + 0.5;
    xs.clear();
    for (size_t i = 0; i < pts.size(); ++i) {
      const Point& a = pts[i];
      const Point& b = pts[(i + 1) % pts.size()];
      // One end counts and the other does not, so a corner lying exactly on the sample line is not
      // counted twice and the crossings stay paired. Level edges never match, which also keeps the
      // division below from zero.
      if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy))
        xs.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    std::sort(xs.begin(), xs.end());
    // Each pair of crossings bounds a filled span, and a pixel belongs to it when its centre does:
    // crossings at 10.2 and 13.7 paint columns 10 to 13.
    for (size_t i = 0; i + 1 < xs.size(); i += 2)
      for (int x = int(std::ceil(xs[i] - 0.5)); x <= int(std::floor(xs[i + 1] - 0.5)); ++x) paint(x, y);
  }
}

void Canvas::polygon(const std::vector<Point>& pts, uint8_t c) {
  scanPolygon(pts, [&](int x, int y) { set(x, y, c); });
}

void Canvas::polygon(const std::vector<Point>& pts, Mix m) {
  scanPolygon(pts, [&](int x, int y) { set(x, y, m); });
}

void Canvas::thickLine(Point a, Point b, double r, uint8_t c) {
  const double len = std::hypot(b.x - a.x, b.y - a.y);
  // Discs sit about half a pixel apart, which leaves no gaps; the minimum of 1 still draws a line
  // of no length.
  const int steps = std::max(1, int(len * 2));
  for (int i = 0; i <= steps; ++i) {
    const double t = double(i) / steps;
    disc(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), r, c);
  }
}

}  // namespace azpic
