/*
 * Draws text as strokes on a small grid, scaled to pixels by the style's unit. A glyph is looked
 * up for each character, and each stroke's neighbouring points are linked by thick lines. Width
 * and drawing advance by the same glyph widths and spacing, which is what keeps centred text
 * centred.
 */
#include "neon_letters.h"

#include <cmath>
#include <vector>

namespace azpic {
namespace {

using Stroke = std::vector<Point>;

struct Glyph {
  double advance;
  std::vector<Stroke> strokes;
};

// Angles in degrees on the screen: 0 right, 90 down, -90 up.
Stroke arc(double cx, double cy, double r, double from, double to) {
  Stroke s;
  const int steps = 24;
  for (int i = 0; i <= steps; ++i) {
    const double a = (from + (to - from) * i / steps) * M_PI / 180.0;
    s.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return s;
}

// The last point of a gets linked to the first of b by a straight line, so curves should meet
// there: both arcs of 'S' touch at (2, 4), while in 'h' the link itself forms the right leg.
Stroke join(Stroke a, const Stroke& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Glyph glyphFor(char c) {
  switch (c) {
    case 'A': return {5, {{{0, 8}, {2.25, 0}, {4.5, 8}}, {{1, 5.2}, {3.5, 5.2}}}};
    case 'F': return {4.5, {{{0, 8}, {0, 0}, {4, 0}}, {{0, 3.8}, {3, 3.8}}}};
    case 'S': return {4.5, {join(arc(2, 2, 2, -10, -270), arc(2, 6, 2, -90, 160))}};
    case 'a': return {5, {arc(2, 6, 2, 0, 360), {{4, 4}, {4, 8}}}};
    case 'b': return {5, {{{0, 0}, {0, 8}}, arc(2, 6, 2, 0, 360)}};
    case 'c': return {4.5, {arc(2, 6, 2, -40, -320)}};
    case 'e': return {4.8, {join({{0.1, 6}, {4, 6}}, arc(2, 6, 2, 0, -315))}};
    case 'h': return {5, {{{0, 0}, {0, 8}}, join(arc(2, 6, 2, 180, 360), {{4, 8}})}};
    case 'l': return {2.2, {join({{0.5, 0}, {0.5, 7.2}}, arc(1.3, 7.2, 0.8, 180, 90))}};
    case 'm':
      return {6.5, {{{0, 8}, {0, 4}}, join(arc(1.3, 5.3, 1.3, 180, 360), {{2.6, 8}}),
                    join(arc(3.9, 5.3, 1.3, 180, 360), {{5.2, 8}})}};
    case 'o': return {5, {arc(2, 6, 2, 0, 360)}};
    case 't': return {3.5, {join({{1.2, 1}, {1.2, 7}}, arc(2.1, 7, 0.9, 180, 60)), {{0, 4}, {2.8, 4}}}};
    case 'u': return {5, {join({{0, 4}, {0, 6}}, arc(2, 6, 2, 180, 0)), {{4, 4}, {4, 8}}}};
    case 'z': return {4.5, {{{0, 4}, {4, 4}, {0, 8}, {4, 8}}}};
    case '?':
      return {4.5, {join(arc(2, 2.2, 2, -180, 30), {{2, 5}, {2, 6}}), {{2, 7.6}, {2, 7.8}}}};
    default: return {3, {}};  // space and anything we do not letter
  }
}

constexpr double kSpacing = 1.6;

}  // namespace

// The gap after the last letter is taken off again. "Azmel" at 12 pixels a unit is 23 units of
// letters and 4 gaps of 1.6, so 352.8 pixels. The glow spilling over the ends is not counted.
double neonWidth(const std::string& text, const NeonStyle& style) {
  double w = 0;
  for (char c : text) w += (glyphFor(c).advance + kSpacing) * style.unit;
  return text.empty() ? 0 : w - kSpacing * style.unit;
}

void drawNeon(Canvas& canvas, const std::string& text, double x, double y, const NeonStyle& style) {
  // Three passes so that the glow of one letter never covers the tube of its neighbour.
  const struct {
    uint8_t colour;
    double radius;
  } passes[3] = {{style.glow, style.glowRadius}, {style.tube, style.tubeRadius},
                 {style.core, style.coreRadius}};
  for (const auto& pass : passes) {
    // A radius of 0 leaves the pass out, as a style without a bright core does.
    if (pass.radius <= 0) continue;
    double pen = x;
    for (char c : text) {
      const Glyph g = glyphFor(c);
      for (const Stroke& s : g.strokes)
        for (size_t i = 0; i + 1 < s.size(); ++i)
          canvas.thickLine({pen + s[i].x * style.unit, y + s[i].y * style.unit},
                           {pen + s[i + 1].x * style.unit, y + s[i + 1].y * style.unit},
                           pass.radius, pass.colour);
      pen += (g.advance + kSpacing) * style.unit;
    }
  }
}

void drawNeonCentred(Canvas& canvas, const std::string& text, double centreX, double y,
                     const NeonStyle& style) {
  drawNeon(canvas, text, centreX - neonWidth(text, style) / 2, y, style);
}

}  // namespace azpic
