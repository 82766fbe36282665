/*
 * Turns strings into blocks of palette colour by looking each character up in a table of 5 x 7
 * patterns. Plain text goes straight into the target picture. A caption is first painted by the
 * same routine into a small layer of its own, from which a shadow and an outline are derived, and
 * both are then copied over the target. Characters without a pattern leave a gap and raise a
 * counter shared by the whole program run, which can be queried after painting.
 */
#include "lettering.h"

#include <cstring>

namespace kdisk {

namespace {
// A pixel is read at rows[row * 5 + column]; for 'L' the bottom row's third column is index 32, a
// '#'.
struct Glyph {
  char c;
  const char* rows;  // 35 characters
};
// clang-format off
const Glyph kGlyphs[] = {
  {'A', " ### #   ##   #######   ##   ##   #"},
  {'B', "#### #   ##   ##### #   ##   ##### "},
  {'C', " ### #   ##    #    #    #   # ### "},
  {'D', "###  #  # #   ##   ##   ##  # ###  "},
  {'E', "######    #    #### #    #    #####"},
  {'F', "######    #    #### #    #    #    "},
  {'G', " ### #   ##    # ####   ##   # ####"},
  {'H', "#   ##   ##   #######   ##   ##   #"},
  {'I', " ###   #    #    #    #    #   ### "},
  {'J', "  ###   #    #    # #  # #  #  ##  "},
  {'K', "#   ##  # # #  ##   # #  #  # #   #"},
  {'L', "#    #    #    #    #    #    #####"},
  {'M', "#   ### ### # ##   ##   ##   ##   #"},
  {'N', "#   ###  ## # ##  ###   ##   ##   #"},
  {'O', " ### #   ##   ##   ##   ##   # ### "},
  {'P', "#### #   ##   ##### #    #    #    "},
  {'Q', " ### #   ##   ##   ## # ##  #  ## #"},
  {'R', "#### #   ##   ##### # #  #  # #   #"},
  {'S', " #####    #     ###     #    ##### "},
  {'T', "#####  #    #    #    #    #    #  "},
  {'U', "#   ##   ##   ##   ##   ##   # ### "},
  {'V', "#   ##   ##   ##   # # #  # #   #  "},
  {'W', "#   ##   ##   ## # ## # ## # # # # "},
  {'X', "#   # # #   #    #   # # #   ##   #"},
  {'Y', "#   ##   # # #   #    #    #    #  "},
  {'Z', "#####    #   #   #   #   #    #####"},
  {'0', " ### #   ##  ### # ###  ##   # ### "},
  {'1', "  #   ##  # #    #    #    #  #####"},
  {'2', " ### #   #    #  ##  #   #    #####"},
  {'3', "####     #    # ###     #    ##### "},
  {'4', "   #   ##  # # #  # #####   #    # "},
  {'5', "######    ####     #    ##   # ### "},
  {'6', "  ##  #   #    #### #   ##   # ### "},
  {'7', "#####    #   #   #   #    #    #   "},
  {'8', " ### #   ##   # ### #   ##   # ### "},
  {'9', " ### #   ##   # ####    #   #  ##  "},
  {'-', "                ###                "},
  {':', "      ##   ##        ##   ##       "},
  {'.', "                         ##   ##   "},
  {'!', "  #    #    #    #    #         #  "},
  {'[', " ###  #    #    #    #    #    ### "},
  {']', " ###    #    #    #    #    #  ### "},
  {'\'', "  #    #   #                       "},
  {',', "                    ##   ##   #    "},
  {'?', " ### #   #    #   #    #         # "},
};
// clang-format on
int missing = 0;
}  // namespace

int missingGlyphs() {
  return missing;
}

const char* glyphRows(char c) {
  // Small letters share the capitals' patterns, so the table needs no second alphabet.
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (const auto& g : kGlyphs)
    if (g.c == c) return g.rows;
  return nullptr;
}

int textWidth(const std::string& text, int scale) {
  // A cell is five pixels plus one of gap, and the last gap is dropped: two characters at scale 2
  // give (12 - 1) * 2 = 22.
  return text.empty() ? 0 : (static_cast<int>(text.size()) * 6 - 1) * scale;
}

void paintText(Image& img, const std::string& text, int x, int y, int scale, uint8_t colour,
               ShadeFn shadeFn) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char* rows = glyphRows(text[i]);
    // The position comes from the index, so a blank or unknown character still takes up its cell.
    int cx = x + static_cast<int>(i) * 6 * scale;
    if (!rows || std::strlen(rows) < 35) {
      // The blank has no table entry either, but is meant to be empty and must not count as
      // missing.
      if (text[i] != ' ') ++missing;
      continue;
    }
    for (int r = 0; r < 7; ++r)
      for (int c = 0; c < 5; ++c) {
        if (rows[r * 5 + c] != '#') continue;
        for (int sy = 0; sy < scale; ++sy)
          for (int sx = 0; sx < scale; ++sx) {
            int row = r * scale + sy;
            // The shade row runs over the full scaled letter height, while the column starts again
            // at 0 for each letter.
            uint8_t v = shadeFn ? shadeFn(row, 7 * scale, c * scale + sx) : colour;
            img.set(cx + c * scale + sx, y + row, v);
          }
      }
  }
}

void paintCaption(Image& img, const std::string& text, int x, int y, int scale, uint8_t colour,
                  uint8_t edge, ShadeFn shadeFn) {
  // With the text at (1, 1), the four extra pixels leave one free on the left and top and three on
  // the right and bottom, room for outline and shadow.
  int w = textWidth(text, scale) + 4, h = 7 * scale + 4;
  Image layer(w, h);
  paintText(layer, text, 1, 1, scale, colour, shadeFn);
  Image shadow(w, h);
  // This must run before outline(), so that the shadow follows the letters alone. Index 0 counts
  // as unpainted and throws no shadow.
  for (int yy = 0; yy < h; ++yy)
    for (int xx = 0; xx < w; ++xx)
      if (layer.at(xx, yy)) shadow.set(xx + 1, yy + 1, edge);
  outline(layer, edge);
  // The shadow goes first so that the letters land over it; the -1 cancels the inset, putting the
  // letters exactly at (x, y).
  blit(img, shadow, x - 1, y - 1);
  blit(img, layer, x - 1, y - 1);
}

}  // namespace kdisk
