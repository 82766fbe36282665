// Stroked text: fonts, sizes, justification, width and height.
#include <cmath>

#include "graph_state.h"
#include "stroke_font.h"

namespace bgi {
using detail::state;
using detail::StrokeFont;
using detail::StrokeGlyph;

namespace {

struct FontInfo {
  int number;
  const StrokeFont* font;
  // Pixels per font unit at the natural size (size 4, or user size 1/1).
  double scale;
};

// The Hershey face standing in for each font, and its natural scale, chosen
// so that the screens' texts fit their places (Small is the workhorse: a
// 48-letter question at user size 3/2 must fit 430 pixels).
const FontInfo kFonts[] = {
    {kDefaultFont, &detail::futural_font, 0.33},  {kTriplexFont, &detail::rowmant_font, 0.95},
    {kSmallFont, &detail::futural_font, 0.27},    {kSansSerifFont, &detail::futuram_font, 0.80},
    {kGothicFont, &detail::gothiceng_font, 0.95}, {kTriplexScriptFont, &detail::scriptc_font, 0.95},
};

// Character sizes 1..10 as fractions of the natural size.
struct Fraction {
  int mult, div;
};
const Fraction kSizes[11] = {{1, 1}, {3, 5}, {2, 3}, {3, 4}, {1, 1}, {4, 3},
                             {5, 3}, {2, 1}, {8, 3}, {3, 1}, {4, 1}};

const FontInfo& font_info(int number) {
  for (const FontInfo& f : kFonts)
    if (f.number == number) return f;
  return kFonts[0];
}

const StrokeGlyph& glyph_of(const StrokeFont& f, unsigned char ch) {
  // Characters without a glyph draw as "?".
  if (ch < 32 || ch > 126) ch = '?';
  return f.glyphs[ch - 32];
}

// The text box runs from a headroom of a third of a capital above the capitals
// down to the baseline; descenders hang below it.
double box_top(const StrokeFont& f) {
  return f.cap_top - (f.baseline - f.cap_top) / 3.0;
}

double scale_x() {
  const detail::State& s = state();
  return font_info(s.font).scale * s.mult_x / s.div_x;
}
double scale_y() {
  const detail::State& s = state();
  return font_info(s.font).scale * s.mult_y / s.div_y;
}

long units_wide(const char* text) {
  const StrokeFont& f = *font_info(state().font).font;
  long u = 0;
  for (const char* p = text; *p; ++p) {
    const StrokeGlyph& g = glyph_of(f, static_cast<unsigned char>(*p));
    u += g.right - g.left;
  }
  return u;
}

// Draws text with its box's top-left corner at absolute (x, y).
void draw_strokes(int x, int y, const char* text) {
  const StrokeFont& f = *font_info(state().font).font;
  double sx = scale_x(), sy = scale_y();
  detail::Clip c = detail::clip_rect();
  int color = state().color;
  long pen = 0;
  for (const char* p = text; *p; ++p) {
    const StrokeGlyph& g = glyph_of(f, static_cast<unsigned char>(*p));
    bool down = false;
    int px = 0, py = 0;
    for (int i = 0; i < g.count; ++i) {
      int vx = f.coords[2 * (g.first + i)], vy = f.coords[2 * (g.first + i) + 1];
      if (vx == -128) {
        down = false;
        continue;
      }
      int nx = x + static_cast<int>(std::lround(static_cast<double>(pen + vx - g.left) * sx));
      int ny = y + static_cast<int>(std::lround((vy - box_top(f)) * sy));
      if (down)
        detail::thin_line(px, py, nx, ny, color, c);
      else if (i + 1 == g.count || f.coords[2 * (g.first + i + 1)] == -128)
        detail::plot(nx, ny, color, c);  // a lone point
      px = nx;
      py = ny;
      down = true;
    }
    pen += g.right - g.left;
  }
}

}  // namespace

void set_text_style(int font, int direction, int char_size) {
  detail::State& s = state();
  (void)direction;  // only horizontal text is drawn
  if (font != kDefaultFont) {
    bool known = false;
    for (const FontInfo& f : kFonts) known |= f.number == font;
    if (!known) {
      detail::set_result(grInvalidFontNum);
      return;
    }
    if (!(s.fonts_registered & (1u << font))) {
      // An unregistered stroked font would have to come from a file.
      detail::set_result(grFileNotFound);
      font = kDefaultFont;
    }
  }
  s.font = font;
  if (char_size < 0) char_size = 1;
  if (char_size > 10) char_size = 10;
  s.char_size = char_size;
  if (char_size == 0) return;  // keeps the user size
  if (font == kDefaultFont) {
    // The default font scales in whole steps.
    s.mult_x = s.mult_y = char_size;
    s.div_x = s.div_y = 1;
  } else {
    s.mult_x = s.mult_y = kSizes[char_size].mult;
    s.div_x = s.div_y = kSizes[char_size].div;
  }
}

void set_user_char_size(int mult_x, int div_x, int mult_y, int div_y) {
  detail::State& s = state();
  if (s.font == kDefaultFont || mult_x <= 0 || div_x <= 0 || mult_y <= 0 || div_y <= 0) return;
  s.mult_x = mult_x;
  s.div_x = div_x;
  s.mult_y = mult_y;
  s.div_y = div_y;
  s.char_size = 0;
}

void set_text_justify(int horiz, int vert) {
  if (horiz < kLeftText || horiz > kRightText || vert < kBottomText || vert > kTopText) {
    detail::set_result(grError);
    return;
  }
  state().horiz = horiz;
  state().vert = vert;
}

int text_width(const char* text) {
  if (!text) return 0;
  return static_cast<int>(std::lround(static_cast<double>(units_wide(text)) * scale_x()));
}

int text_height(const char* /*text*/) {
  const StrokeFont& f = *font_info(state().font).font;
  return static_cast<int>(std::lround((f.baseline - box_top(f)) * scale_y()));
}

void out_text_xy(int x, int y, const char* text) {
  if (!text) return;
  const detail::State& s = state();
  int w = text_width(text), h = text_height(text);
  int left = x, top = y;
  if (s.horiz == kCenterText)
    left -= w / 2;
  else if (s.horiz == kRightText)
    left -= w;
  if (s.vert == kCenterText)
    top -= h / 2;
  else if (s.vert == kBottomText)
    top -= h;
  draw_strokes(s.view.left + left, s.view.top + top, text);
}

void out_text(const char* text) {
  if (!text) return;
  out_text_xy(state().cp_x, state().cp_y, text);
  if (state().horiz == kLeftText) state().cp_x += text_width(text);
}

}  // namespace bgi
