// Push buttons: raised and pressed looks in four sizes.
#include "buttons.h"

#include <bgi/graphics.h>
#include <vpc/clock.h>

#include <cstring>

namespace azmel {

namespace {

// The caller is held up for this long while a button looks pressed.
constexpr unsigned kPressedMs = 150;

// Where a button size puts its caption and underline.
struct ButtonLayout {
  // Distances to the last pixel, not counts: w = 60 paints 61 columns, x to x + 60.
  int w, h;
  int textSize;
  int vert;              // vertical justification of the caption
  int capDx, capDy;      // caption offset (raised)
  int pressDx, pressDy;  // extra offset of the pressed caption
  bool bold;             // caption drawn twice, one pixel apart
  int underDy;           // underline y offset
  int fixedUnderDx;      // >= 0: the underline's fixed x offset
};

// The -1 at the end asks for an underline position worked out from the caption's width.
const ButtonLayout kStandard = {60, 25, 5, bgi::kTopText, 30, 4, 2, 1, true, 5, -1};
const ButtonLayout kSquare = {30, 25, 5, bgi::kTopText, 15, 4, 0, 0, true, 5, 16};
const ButtonLayout kSmall = {40, 18, 4, bgi::kTopText, 20, 3, 0, 0, false, 4, -1};

// The colour hangs on the exact caption, capitals included; another spelling gives a grey button.
int bodyColour(const char* caption) {
  return std::strcmp(caption, "Quit") == 0 ? bgi::kLightRed : bgi::kLightGray;
}

void drawFrame(int x, int y, int w, int h, const char* caption, bool pressed) {
  bgi::set_line_style(bgi::kSolidLine, 0, bgi::kNormWidth);
  bgi::set_fill_style(bgi::kSolidFill, bodyColour(caption));
  // Filling the whole body first wipes the former caption and edges, so a button can be redrawn in
  // its other look without traces.
  bgi::bar(x, y, x + w, y + h);
  bgi::set_color(pressed ? bgi::kDarkGray : bgi::kBlack);
  bgi::rectangle(x, y, x + w, y + h);
  // Swapping the light and dark edges is what makes the button look sunk.
  int topLeft = pressed ? bgi::kDarkGray : bgi::kWhite;
  int bottomRight = pressed ? bgi::kWhite : bgi::kDarkGray;
  bgi::set_color(topLeft);
  bgi::line(x + 1, y + 1, x + w - 1, y + 1);
  bgi::line(x + 1, y + 1, x + 1, y + h - 1);
  bgi::set_color(bottomRight);
  // Drawn after the top and left edges, so the two corners they share take this colour.
  bgi::line(x + 1, y + h - 1, x + w - 1, y + h - 1);
  bgi::line(x + w - 1, y + 1, x + w - 1, y + h - 1);
}

// The underline sits under the caption's first character.
int underlineX(int centre, const char* caption) {
  // Text is centred on its x, so half the caption's width leads back to its left edge and half an
  // underscore forward again. With centre 30, a caption 40 wide and an underscore 8 wide: 30 - 20
  // + 4 = 14.
  return centre - bgi::text_width(caption) / 2 + bgi::text_width("_") / 2;
}

void drawLaidOut(const ButtonLayout& l, int x, int y, int w, int h, int capX, int capY,
                 const char* caption, bool underline, bool pressed) {
  drawFrame(x, y, w, h, caption, pressed);
  // Must come before underlineX(), which measures in the font now set.
  bgi::set_text_style(bgi::kSmallFont, bgi::kHorizDir, l.textSize);
  bgi::set_text_justify(bgi::kCenterText, l.vert);
  bgi::set_color(pressed ? bgi::kDarkGray : bgi::kBlack);
  int cx = capX + (pressed ? l.pressDx : 0);
  int cy = capY + (pressed ? l.pressDy : 0);
  bgi::out_text_xy(cx, cy, caption);
  if (l.bold) bgi::out_text_xy(cx + 1, cy, caption);
  if (underline && !pressed) {
    int ux = l.fixedUnderDx >= 0 ? x + l.fixedUnderDx : underlineX(capX, caption);
    bgi::out_text_xy(ux, y + l.underDy, "_");
  }
}

void drawFixed(const ButtonLayout& l, int x, int y, const char* caption, bool underline,
               bool pressed) {
  drawLaidOut(l, x, y, l.w, l.h, x + l.capDx, y + l.capDy, caption, underline, pressed);
}

void pressFixed(const ButtonLayout& l, int x, int y, const char* caption, bool underline) {
  // Draws the pressed look, waits, and returns with the button raised again.
  drawFixed(l, x, y, caption, underline, true);
  vpc::wait_ms(kPressedMs);
  drawFixed(l, x, y, caption, underline, false);
}

void drawSized(int x, int y, int w, int h, const char* caption, bool underline, bool pressed) {
  ButtonLayout l = {w, h, 5, bgi::kCenterText, 0, 0, 2, 0, true, h / 2 - 1, -1};
  // The caption's place is passed on separately, so its offsets here stay 0. For h = 25 the
  // caption's middle is at y + 10 and the underline at y + 11.
  drawLaidOut(l, x, y, w, h, x + w / 2, y + h / 2 - 2, caption, underline, pressed);
}

}  // namespace

void drawButton(int x, int y, const char* caption, bool underline) {
  drawFixed(kStandard, x, y, caption, underline, false);
}
void pressButton(int x, int y, const char* caption, bool underline) {
  pressFixed(kStandard, x, y, caption, underline);
}
void drawSquareButton(int x, int y, const char* caption, bool underline) {
  drawFixed(kSquare, x, y, caption, underline, false);
}
void pressSquareButton(int x, int y, const char* caption, bool underline) {
  pressFixed(kSquare, x, y, caption, underline);
}
void drawSmallButton(int x, int y, const char* caption, bool underline) {
  drawFixed(kSmall, x, y, caption, underline, false);
}
void pressSmallButton(int x, int y, const char* caption, bool underline) {
  pressFixed(kSmall, x, y, caption, underline);
}

void drawSizedButton(int x, int y, int w, int h, const char* caption, bool underline) {
  drawSized(x, y, w, h, caption, underline, false);
}

void pressSizedButton(int x, int y, int w, int h, const char* caption, bool underline) {
  drawSized(x, y, w, h, caption, underline, true);
  vpc::wait_ms(kPressedMs);
  drawSized(x, y, w, h, caption, underline, false);
}

}  // namespace azmel
