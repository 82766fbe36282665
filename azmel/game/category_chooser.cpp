// The category chooser of the SetUp screen: pages of ten categories, a
// letter box for each, one chosen for one colour of the board.
#include "category_chooser.h"

#include "bgi/graphics.h"
#include "buttons.h"
#include "game_state.h"
#include "pointer.h"
#include "questions.h"

namespace azmel {

namespace {

// The chooser's letter bands on screen x - 93.
const int kLetterBandStart[] = {15, 46, 96, 136, 176, 216, 256, 296, 336, 376, 416};

// Indexed by colour number, so slot 0 only fills the gap below colour 1. chooseCategory turns away
// other numbers before this table is read.
const char* const kChooserTitles[6] = {
    "",
    "Please Choose Category Number One",
    "Please Choose Category Number Two",
    "Please Choose Category Number Three",
    "Please Choose Category Number Four",
    "Please Choose Category Number Five",
};

// Pages count from 0, and count is the number of categories on this one, at most 10. Names are
// read at page * 10 + i, the same sum chooseCategory stores for the chosen letter, so the two must
// change together.
void drawChooserPage(int colour, int page, int count) {
  bgi::clear_viewport();
  bgi::set_color(bgi::kWhite);
  bgi::rectangle(1, 1, 454, 255);
  if (page > 0) drawSmallButton(10, 5, "Prev");
  if ((page + 1) * 10 < kCategoryCount) drawSmallButton(380, 5, "Next");
  bgi::set_color(bgi::kYellow);
  bgi::set_text_style(bgi::kSmallFont, bgi::kHorizDir, 4);
  bgi::set_user_char_size(3, 2, 2, 1);
  bgi::set_text_justify(bgi::kLeftText, bgi::kTopText);
  bgi::out_text_xy(60, 10, kChooserTitles[colour]);
  bgi::set_user_char_size(1, 1, 1, 1);
  bgi::set_color(bgi::kLightGreen);
  bgi::out_text_xy(75, 30, "Click a letter box with the left mouse button");
  bgi::set_color(bgi::kWhite);
  bgi::set_user_char_size(3, 2, 2, 1);
  for (int i = 1; i <= count; ++i) {
    // Five rows to a column: i = 6 gives column 1, row 0, so the letter F goes to (230, 50).
    const int column = (i - 1) / 5, row = (i - 1) % 5;
    const char letter[2] = {static_cast<char>('A' + i - 1), 0};
    bgi::out_text_xy(column == 0 ? 20 : 230, 50 + 30 * row, letter);
    bgi::out_text_xy(column == 0 ? 45 : 255, 50 + 30 * row,
                     questions.categoryNames[page * 10 + i].c_str());
  }
  for (int i = 1; i <= count; ++i) {
    const char letter[2] = {static_cast<char>('A' + i - 1), 0};
    drawSquareButton(40 * i - 25, 213, letter);
  }
}

}  // namespace

// Takes screen coordinates, while the boxes are drawn in the viewport's. A band includes its start
// and excludes its end, so neighbours never overlap: screenX 200 gives x = 107, which lies in
// 96..135, letter 3.
int chooserLetterForClick(int screenX, int screenY) {
  if (screenX < 115 || screenY < 351 || screenY > 379) return 0;
  const int x = screenX - 93;
  for (int letter = 1; letter <= 10; ++letter) {
    if (x >= kLetterBandStart[letter - 1] && x < kLetterBandStart[letter]) return letter;
  }
  return 0;
}

void chooseCategory(int colour) {
  if (colour < 1 || colour > 5) return;
  const int pages = (kCategoryCount + 9) / 10;
  int page = 0;
  int letter = 0;
  while (letter == 0) {
    // The last page holds only what is left: 7 categories make one page with a count of 7.
    const int count = page == pages - 1 ? kCategoryCount - page * 10 : 10;
    drawChooserPage(colour, page, count);
    pointer->showPointer();
    bool turnPage = false;
    while (letter == 0 && !turnPage) {
      const int code = pointer->waitInput(leftButton);
      int x = 0, y = 0;
      pointer->readPointerPosition(x, y);
      const bool click = code == -1;
      // P and N cannot clash with the letter keys, because count is at most 10 and the letters end
      // at J.
      if (code == 'p' || code == 'P' ||
          (click && PointerDevice::pointInRect(100, 145, 145, 160, x, y))) {
        if (page > 0) --page;
        turnPage = true;
      } else if (code == 'n' || code == 'N' ||
                 (click && PointerDevice::pointInRect(480, 145, 520, 160, x, y))) {
        if (page < pages - 1) ++page;
        turnPage = true;
      } else if (code >= 'a' && code < 'a' + count) {
        letter = code - 'a' + 1;
      } else if (code >= 'A' && code < 'A' + count) {
        letter = code - 'A' + 1;
      } else if (click) {
        const int band = chooserLetterForClick(x, y);
        // The bands cover ten letters whatever the page holds, so with 7 categories a click in
        // band 8 is ignored.
        if (band >= 1 && band <= count) letter = band;
      }
    }
    pointer->hidePointer();
  }
  const char caption[2] = {static_cast<char>('A' + letter - 1), 0};
  pressSquareButton(40 * letter - 25, 213, caption);
  play.categoryOfColour[colour] = page * 10 + letter;
}

}  // namespace azmel
