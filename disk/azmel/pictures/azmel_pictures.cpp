// The trivia game's four backgrounds: title, main menu, board and fact sheet.
#include <array>
#include <cmath>
#include <cstdio>
#include <disksupport/output.h>
#include <disksupport/pcx.h>
#include <string>
#include <vector>

#include "builders.h"
#include "canvas16.h"
#include "neon_letters.h"
#include "scenery.h"

namespace azpic {
namespace {

const NeonStyle kTitleNeon{9.0, Magenta, LightMagenta, White, 5.0, 2.6, 0.9};
const NeonStyle kGoldNeon{6.0, Brown, Yellow, White, 3.6, 1.9, 0.6};
const NeonStyle kSmallNeon{3.2, Magenta, LightMagenta, White, 2.0, 1.1, 0};

void nightSky(Canvas& c, int y2) {
  c.gradient(0, 0, 639, y2, Black, Blue, 0, 9);
  starField(c, 0, 0, 639, y2 * 2 / 3, 140, 7);
}

// The stage floor: boards in two greys with a gold edge on top.
void stage(Canvas& c, int y1, int y2) {
  c.fillRect(0, y1, 639, y1 + 2, Yellow);
  c.fillRect(0, y1 + 3, 639, y1 + 4, Brown);
  c.gradient(0, y1 + 5, 639, y2, DarkGrey, Black, 0, 12);
}

Canvas titlePicture() {
  Canvas c;
  nightSky(c, 380);
  spotlightBeam(c, {40, 470}, {420, 0}, {500, 0}, Mix{Blue, LightBlue, 3});
  spotlightBeam(c, {600, 470}, {140, 0}, {220, 0}, Mix{Blue, LightBlue, 3});
  stage(c, 380, 439);
  redCarpet(c, 380, 60, 439, 150, 320);
  c.fillRect(0, 440, 639, 479, Black);  // the continue prompt stands here
  drawNeonCentred(c, "All About", 320, 70, kTitleNeon);
  drawNeonCentred(c, "Azmel", 320, 190, NeonStyle{12.0, Magenta, LightMagenta, White, 6.0, 3.2, 1.1});
  statuette(c, 80, 380, 260);
  statuette(c, 560, 380, 260);
  filmReel(c, 200, 330, 34);
  filmReel(c, 440, 330, 34);
  return c;
}

void curtain(Canvas& c, int x1, int x2, int y2) {
  // Folds in byte-wide bands keep the file small.
  for (int x = x1; x <= x2; ++x) {
    const int phase = ((x - x1) / 8) % 4;
    const uint8_t col = phase == 0 ? LightRed : phase == 3 ? Black : Red;
    c.fillRect(x, 0, x, y2, col);
  }
  c.fillRect(x1, y2 - 3, x2, y2, Yellow);
}

Canvas menuPicture() {
  Canvas c;
  c.gradient(0, 0, 639, 439, Black, Blue, 2, 8);
  spotlightBeam(c, {120, 0}, {230, 420}, {330, 420}, Mix{Blue, LightCyan, 3});
  spotlightBeam(c, {520, 0}, {310, 420}, {410, 420}, Mix{Blue, LightCyan, 3});
  curtain(c, 0, 63, 439);
  curtain(c, 576, 639, 439);
  c.fillRect(0, 0, 639, 23, Red);  // valance
  c.fillRect(0, 24, 639, 27, Yellow);
  stage(c, 400, 439);
  redCarpet(c, 400, 40, 439, 110, 320);
  c.fillRect(0, 440, 639, 479, Black);  // button row
  c.fillRect(0, 441, 639, 441, Brown);
  drawNeonCentred(c, "All About Azmel", 320, 45, kGoldNeon);
  statuette(c, 320, 400, 300);
  filmReel(c, 150, 250, 52);
  filmReel(c, 490, 250, 52);
  filmStrip(c, 90, 210, 330, 40);
  filmStrip(c, 430, 550, 330, 40);
  return c;
}

// Category colour numbers as the board shows them (1..5), 6 the random square.
constexpr uint8_t kSquareColour[22] = {6, 3, 2, 1, 5, 4, 2, 3, 1, 5, 4, 0, 2, 1, 5, 3, 4, 1, 5, 3, 2, 4};
constexpr uint8_t kScreenColour[7] = {DarkGrey, LightRed, LightBlue, Yellow, LightGreen, LightMagenta, White};

struct SquareBox {
  int x1, y1, x2, y2;
};

// The square around the four token spots of square n (1..22).
SquareBox squareBox(int n) {
  if (n <= 7) {
    const int x = 30 + 90 * (n - 1);
    return {x - 21, 2, x + 61, 78};
  }
  if (n <= 11) {
    const int y = 100 + 80 * (n - 8);
    return {550, y - 18, 630, y + 58};
  }
  if (n <= 18) {
    const int x = 30 + 90 * (18 - n);
    return {x - 21, 402, x + 61, 477};
  }
  const int y = 100 + 80 * (22 - n);
  return {8, y - 18, 82, y + 58};
}

void squareTile(Canvas& c, int n) {
  const SquareBox b = squareBox(n);
  const uint8_t colour = kScreenColour[kSquareColour[n - 1]];
  c.fillRect(b.x1, b.y1, b.x2, b.y2, Black);
  c.fillRect(b.x1 + 2, b.y1 + 2, b.x2 - 2, b.y2 - 2, colour);
  c.frameRect(b.x1 + 2, b.y1 + 2, b.x2 - 2, b.y2 - 2, White);
  const double cx = (b.x1 + b.x2) / 2.0, cy = (b.y1 + b.y2) / 2.0;
  if (kSquareColour[n - 1] == 6) {  // the start square: a "?" between the spots
    drawNeonCentred(c, "?", cx, cy - 11, NeonStyle{2.6, DarkGrey, Magenta, 0, 1.8, 1.0, 0});
  } else if (kSquareColour[n - 1] == 0) {  // the blank corner: a resting reel
    filmReel(c, cx, cy, 13);
  } else {  // a small star in the middle
    c.polygon({{cx, cy - 7}, {cx + 2, cy - 2}, {cx + 7, cy - 2}, {cx + 3, cy + 1}, {cx + 5, cy + 6},
               {cx, cy + 3}, {cx - 5, cy + 6}, {cx - 3, cy + 1}, {cx - 7, cy - 2}, {cx - 2, cy - 2}},
              White);
  }
}

Canvas boardPicture() {
  Canvas c;
  c.gradient(0, 0, 639, 479, Blue, Black, 4, 14);
  for (int n = 1; n <= 22; ++n) squareTile(c, n);
  // Between the top row and the panel: a strip of film with the title on it.
  filmStrip(c, 96, 543, 84, 52);
  c.fillRect(150, 92, 490, 127, Black);
  drawNeonCentred(c, "All About Azmel", 320, 96, kSmallNeon);
  statuette(c, 122, 134, 46);
  statuette(c, 518, 134, 46);
  // The panel itself is drawn by the game: keep it plain black.
  c.fillRect(93, 140, 548, 396, Black);
  return c;
}

Canvas factSheetPicture() {
  Canvas c;
  c.gradient(0, 0, 639, 479, Black, Magenta, 2, 7);
  filmStrip(c, 0, 639, 0, 36);
  drawNeonCentred(c, "Fact Sheet", 320, 62, kGoldNeon);
  statuette(c, 70, 190, 150);
  statuette(c, 570, 190, 150);
  filmReel(c, 160, 150, 34);
  filmReel(c, 480, 150, 34);
  // A gold frame around the sheet the game draws at (50, 205)-(590, 425).
  c.frameRect(44, 199, 596, 431, Yellow, 3);
  c.frameRect(47, 202, 593, 428, Brown, 2);
  c.fillRect(50, 205, 590, 425, LightGrey);
  // The button row.
  c.fillRect(0, 437, 639, 479, Black);
  c.fillRect(0, 437, 639, 438, Yellow);
  return c;
}

// The default EGA colours, for readers that do apply the file's colour map.
constexpr std::array<disksupport::Rgb, 16> kEgaRgb = {{
    {0, 0, 0},       {0, 0, 170},     {0, 170, 0},   {0, 170, 170}, {170, 0, 0},   {170, 0, 170},
    {170, 85, 0},    {170, 170, 170}, {85, 85, 85},  {85, 85, 255}, {85, 255, 85}, {85, 255, 255},
    {255, 85, 85},   {255, 85, 255},  {255, 255, 85}, {255, 255, 255}}};

std::vector<uint8_t> encodePicture(const Canvas& canvas) {
  return disksupport::encodePcx16(Canvas::kWidth, Canvas::kHeight, canvas.pixels(), kEgaRgb, 640,
                                  480);
}

}  // namespace
}  // namespace azpic

bool buildAzmelPictures(const std::string&, const std::string& out) {
  using namespace azpic;
  const struct {
    const char* name;
    Canvas (*draw)();
  } pictures[] = {{"neon2.pic", titlePicture},
                  {"azmel4.pic", menuPicture},
                  {"azmel1.pic", boardPicture},
                  {"azmel2.pic", factSheetPicture}};
  bool ok = true;
  for (const auto& p : pictures) {
    const std::vector<uint8_t> bytes = encodePicture(p.draw());
    // The game's loader refuses pictures of 64 KiB or more.
    if (bytes.size() >= 65536) {
      std::fprintf(stderr, "disktool: %s is %zu bytes, over the 65535 the game can load\n", p.name,
                   bytes.size());
      ok = false;
      continue;
    }
    ok = disksupport::writeIfChanged(out + "/" + p.name, bytes) && ok;
  }
  return ok;
}
