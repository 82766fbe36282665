// Lines, rectangles, bars, circles, ellipses, pie slices and polygons.
#include <algorithm>
#include <cmath>
#include <vector>

#include "graph_state.h"

namespace bgi {
using detail::Clip;
using detail::state;

namespace {

// Points of an ellipse outline in the first quadrant (midpoint algorithm);
// fn gets each (dx, dy) with dx, dy >= 0.
template <typename Fn>
void quadrant_points(int rx, int ry, Fn fn) {
  if (rx <= 0 || ry <= 0) {
    // Degenerate ellipse: a line along the other axis.
    if (rx <= 0)
      for (int y = 0; y <= std::max(ry, 0); ++y) fn(0, y);
    else
      for (int x = 0; x <= rx; ++x) fn(x, 0);
    return;
  }
  // Squared radii are multiplied together below, so the arithmetic is done in 64 bits.
  long long a2 = 1LL * rx * rx, b2 = 1LL * ry * ry;
  long long x = 0, y = ry;
  // First part, where the curve is flat: x moves on every step and y drops only when d1 says the
  // midpoint lies outside the ellipse. With both radii 2 this part gives (0, 2) and (1, 2), and
  // the second part gives (2, 1) and (2, 0).
  long long d1 = b2 - a2 * ry + a2 / 4;
  while (b2 * x < a2 * y) {
    fn(static_cast<int>(x), static_cast<int>(y));
    if (d1 < 0) {
      d1 += b2 * (2 * x + 3);
    } else {
      d1 += b2 * (2 * x + 3) + a2 * (-2 * y + 2);
      --y;
    }
    ++x;
  }
  // Second part, where the curve is steep: the roles swap, so y drops on every step and x grows
  // only while the midpoint is not outside. The error term is computed afresh for the point where
  // the first part stopped.
  long long d2 = b2 * (2 * x + 1) * (2 * x + 1) / 4 + a2 * (y - 1) * (y - 1) - a2 * b2;
  while (y >= 0) {
    fn(static_cast<int>(x), static_cast<int>(y));
    if (d2 > 0) {
      d2 += a2 * (-2 * y + 3);
    } else {
      d2 += b2 * (2 * x + 2) + a2 * (-2 * y + 3);
      ++x;
    }
    --y;
  }
}

// The outline points of a full ellipse and, per row offset 0..ry, the widest
// outline x offset.
void ellipse_outline(int rx, int ry, std::vector<std::pair<int, int>>& pts,
                     std::vector<int>& extent) {
  int h = std::max(ry, 0);
  extent.assign(h + 1, 0);
  quadrant_points(rx, ry, [&](int dx, int dy) {
    // The flat part puts several points on one row, and the fill needs the outermost. For radii of
    // 2, extent becomes {2, 2, 1}.
    if (dy <= h) extent[dy] = std::max(extent[dy], dx);
    // Points on an axis are pushed more than once, which does not show because the callers plot
    // them in one plain colour.
    pts.push_back({dx, dy});
    pts.push_back({-dx, dy});
    pts.push_back({dx, -dy});
    pts.push_back({-dx, -dy});
  });
}

// Angle of (dx, dy) in degrees, counter-clockwise from 3 o'clock, 0..360.
double angle_of(int dx, int dy) {
  // dy is negated because screen rows grow downwards, so (0, -5) is 90 degrees.
  double a = std::atan2(-static_cast<double>(dy), static_cast<double>(dx)) * 180.0 / M_PI;
  return a < 0 ? a + 360.0 : a;
}

bool in_sweep(double a, int start, int end) {
  // start is normalised to 0..359 and end to start..start+360.
  if (a < start) a += 360.0;
  // With start 300 and end 390, an angle of 10 becomes 370 and is inside, while 40 becomes 400 and
  // is not. The small tolerance keeps points exactly on the end angle despite rounding.
  return a <= end + 1e-9;
}

void ellipse_arc(int cx, int cy, int rx, int ry, const Clip& c, int color) {
  std::vector<std::pair<int, int>> pts;
  std::vector<int> extent;
  ellipse_outline(rx, ry, pts, extent);
  for (auto [dx, dy] : pts) detail::plot(cx + dx, cy + dy, color, c);
}

}  // namespace

void put_pixel(int x, int y, int color) {
  const ViewPort& v = state().view;
  detail::plot(v.left + x, v.top + y, color & 15, detail::clip_rect());
}

int get_pixel(int x, int y) {
  const ViewPort& v = state().view;
  return detail::read_pixel(v.left + x, v.top + y);
}

void line(int x1, int y1, int x2, int y2) {
  const ViewPort& v = state().view;
  detail::styled_line(v.left + x1, v.top + y1, v.left + x2, v.top + y2, detail::clip_rect());
}

// The corners stay in viewport coordinates because line adds the offset, applies the clip and
// handles thickness.
void rectangle(int left, int top, int right, int bottom) {
  line(left, top, right, top);
  line(right, top, right, bottom);
  line(right, bottom, left, bottom);
  line(left, bottom, left, top);
}

void bar(int left, int top, int right, int bottom) {
  const ViewPort& v = state().view;
  if (left > right) std::swap(left, right);
  // Without this swap a bar given bottom first would have no rows to loop over.
  if (top > bottom) std::swap(top, bottom);
  Clip c = detail::clip_rect();
  for (int y = top; y <= bottom; ++y)
    detail::fill_span(v.top + y, v.left + left, v.left + right, c);
}

void circle(int x, int y, int radius) {
  const ViewPort& v = state().view;
  Clip c = detail::clip_rect();
  int color = state().color;
  ellipse_arc(v.left + x, v.top + y, radius, radius, c, color);
  // A thick circle is three concentric outlines, one pixel apart in radius.
  if (state().thickness == kThickWidth) {
    ellipse_arc(v.left + x, v.top + y, radius - 1, radius - 1, c, color);
    ellipse_arc(v.left + x, v.top + y, radius + 1, radius + 1, c, color);
  }
}

void fill_ellipse(int x, int y, int xradius, int yradius) {
  const ViewPort& v = state().view;
  Clip c = detail::clip_rect();
  int cx = v.left + x, cy = v.top + y;
  std::vector<std::pair<int, int>> pts;
  std::vector<int> extent;
  ellipse_outline(xradius, yradius, pts, extent);
  for (int dy = 0; dy < static_cast<int>(extent.size()); ++dy) {
    detail::fill_span(cy - dy, cx - extent[dy], cx + extent[dy], c);
    // Row 0 is its own mirror image, so it is filled just once.
    if (dy) detail::fill_span(cy + dy, cx - extent[dy], cx + extent[dy], c);
  }
  // Drawn after the fill, which would otherwise cover the outline.
  for (auto [dx, dy] : pts) detail::plot(cx + dx, cy + dy, state().color, c);
}

void pie_slice(int x, int y, int start_angle, int end_angle, int radius) {
  const ViewPort& v = state().view;
  Clip c = detail::clip_rect();
  int cx = v.left + x, cy = v.top + y;
  // The second modulo handles negative angles: -30 gives -30, then 330.
  int start = ((start_angle % 360) + 360) % 360;
  int end = ((end_angle % 360) + 360) % 360;
  // Keeps end above start, so 270 to 45 becomes 270 to 405. Equal angles therefore give a full
  // circle.
  if (end <= start) end += 360;
  // A span of 360 or more is also a full circle; without this, 0 to 450 would shrink to 0 to 90.
  if (end_angle - start_angle >= 360) end = start + 360;
  std::vector<std::pair<int, int>> pts;
  std::vector<int> extent;
  ellipse_outline(radius, radius, pts, extent);
  // Fill the sector row by row, pixel by pixel inside the circle.
  for (int dy = -radius; dy <= radius; ++dy) {
    int e = extent[std::abs(dy)];
    int run = 0;
    bool open = false;
    // Runs one column past the edge, where inside is false, so that a run still open there gets
    // drawn. A row can hold two runs, as above the centre in a slice from 135 to 45.
    for (int dx = -e; dx <= e + 1; ++dx) {
      // The centre has no angle of its own, so it is always counted as inside.
      bool inside = dx <= e && (dx == 0 && dy == 0 ? true : in_sweep(angle_of(dx, dy), start, end));
      if (inside && !open) {
        run = dx;
        open = true;
      } else if (!inside && open) {
        detail::fill_span(cy + dy, cx + run, cx + dx - 1, c);
        open = false;
      }
    }
  }
  int color = state().color;
  for (auto [dx, dy] : pts)
    if (in_sweep(angle_of(dx, dy), start, end)) detail::plot(cx + dx, cy + dy, color, c);
  // The straight edges follow the current line thickness, while the arc above is plotted one pixel
  // wide.
  auto edge = [&](int deg) {
    double r = deg * M_PI / 180.0;
    int ex = static_cast<int>(std::lround(radius * std::cos(r)));
    int ey = static_cast<int>(std::lround(-radius * std::sin(r)));
    detail::styled_line(cx, cy, cx + ex, cy + ey, c);
  };
  edge(start);
  edge(end);
}

void fill_poly(int num_points, const int* points) {
  if (num_points < 2 || !points) return;
  const ViewPort& v = state().view;
  Clip c = detail::clip_rect();
  int miny = points[1], maxy = points[1];
  for (int i = 1; i < num_points; ++i) {
    miny = std::min(miny, points[2 * i + 1]);
    maxy = std::max(maxy, points[2 * i + 1]);
  }
  std::vector<double> xs;
  for (int y = miny; y <= maxy; ++y) {
    xs.clear();
    for (int i = 0; i < num_points; ++i) {
      // The modulo joins the last point to the first, so callers need not repeat the first point.
      int j = (i + 1) % num_points;
      int x1 = points[2 * i], y1 = points[2 * i + 1];
      int x2 = points[2 * j], y2 = points[2 * j + 1];
      // A horizontal edge has no single crossing and would divide by zero below; the outline pass
      // draws it.
      if (y1 == y2) continue;
      if (y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
      }
      // Half-open edges so that a shared vertex is counted once.
      if (y < y1 || y >= y2) continue;
      // For an edge from (0, 0) to (10, 4), row 2 crosses at 0 + 2 * 10 / 4 = 5.
      xs.push_back(x1 + static_cast<double>(y - y1) * (x2 - x1) / (y2 - y1));
    }
    std::sort(xs.begin(), xs.end());
    // Sorted crossings pair up as enter and leave, which keeps the gaps of a concave shape empty.
    // Rounding goes inwards: 3.3 to 7.8 fills columns 4 to 7.
    for (size_t k = 0; k + 1 < xs.size(); k += 2) {
      int a = static_cast<int>(std::ceil(xs[k]));
      int b = static_cast<int>(std::floor(xs[k + 1]));
      if (a <= b) detail::fill_span(v.top + y, v.left + a, v.left + b, c);
    }
  }
  // The outline comes last so the fill cannot cover it. It also draws the row at maxy, where the
  // half-open edges give no crossings.
  for (int i = 0; i < num_points; ++i) {
    int j = (i + 1) % num_points;
    line(points[2 * i], points[2 * i + 1], points[2 * j], points[2 * j + 1]);
  }
}

}  // namespace bgi
