/*
 * Runs the screen that shows one award record at a time and lets the user step or search through
 * them. An input becomes a horizontal position, the position an action, and the action a record
 * number for show(), so keys and clicks share one path. The record on display is kept in
 * screens.currentRecord, which the step actions read and show() updates. A search result of 0
 * leaves the display as it is.
 */
#include "browser.h"

#include "award_database.h"
#include "bgi/graphics.h"
#include "buttons.h"
#include "dialogs.h"
#include "fact_sheet.h"
#include "game_state.h"
#include "music.h"
#include "picture_loader.h"
#include "pointer.h"

namespace azmel {

namespace {

// Keys that stand for a button, with the button's position.
struct KeyPosition {
  // The value as waitInput returns it. Upper and lower case are separate entries, so 77 (M) is
  // Next while 109 (m) is Movie.
  int code;
  int position;
};
const KeyPosition kKeyPositions[] = {
    {80, 136},  {112, 136},  // P, p (and Down arrow): Person
    {77, 407},               // M (and Right arrow): Next
    {89, 226},  {121, 226},  // Y, y: Year
    {81, 496},  {113, 496},  // Q, q (and Page Down): Quit
    {109, 317},              // m: Movie
    {75, 61},                // K (and Left arrow): Prev
};

struct PositionBand {
  int first;
  int last;
  BrowserAction action;
};
// The bands meet without a gap from 60 to 580, the x range browserInputTaken accepts, so an
// accepted click finds an action. Person's band starts at 136, ahead of its button at x 150.
const PositionBand kBands[] = {
    {60, 135, BrowserAction::prev},  {136, 225, BrowserAction::person},
    {226, 315, BrowserAction::year}, {316, 405, BrowserAction::movie},
    {406, 495, BrowserAction::next}, {496, 580, BrowserAction::quit},
};

bool listedKey(int code) {
  for (const KeyPosition& k : kKeyPositions) {
    if (k.code == code) return true;
  }
  return false;
}

}  // namespace

// A listed key wins over the pointer: m (109) gives 317 wherever the pointer is, and
// browserActionAt finds that in 316..405, Movie.
int browserPositionFor(int code, int pointerX) {
  for (const KeyPosition& k : kKeyPositions) {
    if (k.code == code) return k.position;
  }
  return pointerX;
}

BrowserAction browserActionAt(int position) {
  for (const PositionBand& b : kBands) {
    if (position >= b.first && position <= b.last) return b.action;
  }
  return BrowserAction::none;
}

// Zero keeps the wait going. A listed key counts wherever the pointer is; other codes count only
// with the pointer inside the button strip, edges included.
bool browserInputTaken(int code, int pointerX, int pointerY) {
  if (code == 0) return false;
  if (listedKey(code)) return true;
  return pointerX >= 60 && pointerX <= 580 && pointerY >= 440 && pointerY <= 480;
}

// Only a leading a..z is raised (97 becomes 65); the rest must match the stored name exactly. The
// lowest-numbered matching record is returned.
int findPerson(const std::string& typed) {
  if (typed.empty()) return 0;
  std::string text = typed;
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 32);
  for (int n = 1; n <= awards.count; ++n) {
    const AwardRecord& r = awards.records[n];
    if (text == r.actor || text == r.actress || text == r.director || text == r.supportingActor ||
        text == r.supportingActress) {
      return n;
    }
  }
  return 0;
}

int findYear(const std::string& typed) {
  // The last record is left out because the fallback below returns it, match or not.
  for (int n = 1; n < awards.count; ++n) {
    if (awards.records[n].year == typed) return n;
  }
  return awards.count;
}

int findMovie(const std::string& typed) {
  // The no-entry mark of a year without supporting awards is no film title.
  if (typed.empty() || !present(typed)) return 0;
  for (int n = 1; n <= awards.count; ++n) {
    const AwardRecord& r = awards.records[n];
    if (typed == r.picture || typed == r.directorFilm || typed == r.actorFilm ||
        typed == r.actressFilm || typed == r.supportingActorFilm ||
        typed == r.supportingActressFilm) {
      return n;
    }
  }
  return 0;
}

int previousRecord(int record) {
  return record <= 1 ? awards.count : record - 1;
}
int followingRecord(int record) {
  return record >= awards.count ? 1 : record + 1;
}

namespace {

struct BrowserButton {
  int x;
  const char* caption;
  bool underline;
  BrowserAction action;
};
const BrowserButton kBrowserButtons[] = {
    {60, "<- Prev", false, BrowserAction::prev},  {150, "Person", true, BrowserAction::person},
    {240, "Year", true, BrowserAction::year},     {330, "Movie", true, BrowserAction::movie},
    {420, "Next ->", false, BrowserAction::next}, {510, "Quit", true, BrowserAction::quit},
};
constexpr int kButtonY = 445;
constexpr int kSheetX = 50, kSheetY = 205;

void show(int record) {
  // A failed search arrives here as 0; returning first keeps both the drawn sheet and the current
  // record.
  if (record < 1) return;
  screens.currentRecord = record;
  drawFactSheet(screens.currentRecord, kSheetX, kSheetY);
}

}  // namespace

void runFactSheetBrowser() {
  if (music.enabled) startSong(3);
  bgi::set_viewport(0, 0, 639, 479, true);
  if (!showPicture("azmel2.pic")) {
    bgi::set_fill_style(bgi::kSolidFill, bgi::kLightGray);
    bgi::bar(1, 1, bgi::get_max_x(), bgi::get_max_y());
  }
  show(1);
  for (const BrowserButton& b : kBrowserButtons) drawButton(b.x, kButtonY, b.caption, b.underline);

  bool quit = false;
  while (!quit) {
    if (music.enabled) keepSongPlaying();
    pointer->showPointer();
    int code = 0, x = 0, y = 0;
    do {
      code = pointer->waitInput(leftButton);
      pointer->readPointerPosition(x, y);
    } while (!browserInputTaken(code, x, y));
    pointer->hidePointer();

    const BrowserAction action = browserActionAt(browserPositionFor(code, x));
    // Matched by action, not by pointer position, so a key press works its button too.
    for (const BrowserButton& b : kBrowserButtons) {
      if (b.action == action) pressButton(b.x, kButtonY, b.caption, b.underline);
    }
    switch (action) {
      case BrowserAction::prev:
        show(previousRecord(screens.currentRecord));
        break;
      case BrowserAction::next:
        show(followingRecord(screens.currentRecord));
        break;
      case BrowserAction::person:
        show(findPerson(askText(140, 55, "Type a Person's Name to search for")));
        break;
      case BrowserAction::year:
        show(findYear(askText(140, 55, "Type year to search for")));
        break;
      case BrowserAction::movie:
        show(findMovie(askText(140, 55, "Type a Movie Name to search for")));
        break;
      case BrowserAction::quit:
        quit = true;
        break;
      case BrowserAction::none:
        break;
    }
  }
  if (music.enabled) stopSong();
}

}  // namespace azmel
