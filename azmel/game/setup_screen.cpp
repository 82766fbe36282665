/*
 * Draws the game's set-up panel and carries out what the player picks on it. runSetupScreen
 * repeats one cycle: draw, wait for a key or an accepted click, turn it into a SetupAction,
 * perform it, then decide how much to draw again. Choices go into the shared play and settings,
 * from which drawSetupValues reads them back on the next pass. The button tables and the click
 * tables are separate and must agree about where a button is.
 */
#include "setup_screen.h"

#include <algorithm>
#include <cstddef>

#include "bgi/graphics.h"
#include "board.h"
#include "buttons.h"
#include "category_chooser.h"
#include "dialogs.h"
#include "game_state.h"
#include "pointer.h"
#include "questions.h"
#include "random_numbers.h"
#include "settings_file.h"
#include "setup_message.h"

namespace azmel {

void resetCategories() {
  for (int c = 1; c <= 5; ++c) play.categoryOfColour[c] = c;
}

void randomCategories() {
  // The zeroes do two jobs: old categories no longer block a draw, and slot c, still 0 during its
  // own draw, makes a drawn 0 count as taken.
  for (int c = 1; c <= 5; ++c) play.categoryOfColour[c] = 0;
  for (int c = 1; c <= 5; ++c) {
    int pick;
    bool taken;
    do {
      // Draws 0..7. At most four of 1..7 are held by now, so a free one turns up: with 3 and 5
      // held, a 5 is drawn again and a 6 is kept.
      pick = randomBelow(8);
      taken = false;
      for (int s = 1; s <= 5; ++s) taken = taken || play.categoryOfColour[s] == pick;
    } while (taken);
    play.categoryOfColour[c] = pick;
  }
}

namespace {

struct Rect {
  int left, top, right, bottom;
};

// Areas where a click ends the wait, bounds exclusive.
const Rect kClickAreas[] = {
    {280, 175, 345, 390},  // category buttons and OK
    {360, 325, 530, 350},  // player numbers
    {485, 175, 530, 300},  // question type and sound
    {115, 360, 175, 385},  // Players
    {470, 360, 530, 385},  // Disk
};

struct Band {
  int first, last;
  SetupAction action;
};

// The category column, by y inside the panel.
const Band kCategoryRows[] = {
    {35, 60, SetupAction::red},         {61, 85, SetupAction::blue},
    {86, 110, SetupAction::yellow},     {111, 135, SetupAction::green},
    {136, 160, SetupAction::violet},    {161, 185, SetupAction::all},
    {186, 210, SetupAction::randomise}, {211, 250, SetupAction::ok},
};
// The player numbers, by x inside the panel.
const Band kPlayerNumbers[] = {
    {260, 302, SetupAction::player1},
    {303, 345, SetupAction::player2},
    {346, 388, SetupAction::player3},
    {389, 430, SetupAction::player4},
};
// The question type and sound column, by y.
const Band kOptionRows[] = {
    {35, 60, SetupAction::trueFalse},
    {61, 85, SetupAction::multi},
    {111, 135, SetupAction::soundOn},
    {136, 160, SetupAction::soundOff},
};

// The first band holding v decides. Both ends belong to a band, so in the category column y 60 is
// red and 61 is blue; a gap gives the fallback, as y 86..110 between Multi and Sound does.
template <std::size_t N>
SetupAction inBand(const Band (&bands)[N], int v, SetupAction otherwise) {
  for (const Band& b : bands) {
    if (v >= b.first && v <= b.last) return b.action;
  }
  return otherwise;
}

struct KeyAction {
  char key;
  SetupAction action;
};
const KeyAction kKeys[] = {
    {'R', SetupAction::red},       {'B', SetupAction::blue},      {'Y', SetupAction::yellow},
    {'G', SetupAction::green},     {'V', SetupAction::violet},    {'A', SetupAction::all},
    {'?', SetupAction::randomise}, {'T', SetupAction::trueFalse}, {'M', SetupAction::multi},
    {'S', SetupAction::soundOn},   {'N', SetupAction::soundOff},  {'1', SetupAction::player1},
    {'2', SetupAction::player2},   {'3', SetupAction::player3},   {'4', SetupAction::player4},
    {'P', SetupAction::players},   {'D', SetupAction::disk},      {'O', SetupAction::ok},
};

}  // namespace

bool setupClickAccepted(int x, int y) {
  for (const Rect& r : kClickAreas) {
    if (x > r.left && x < r.right && y > r.top && y < r.bottom) return true;
  }
  return false;
}

// The panel's corner is at (100, 140) on the screen. A click at (300, 190) becomes (200, 50): in
// the category column, row 35..60, hence red. The point has to pass setupClickAccepted first,
// because the tests here are coarse: everything left of x 75 counts as Players, whatever its y.
SetupAction setupActionForClick(int screenX, int screenY) {
  const int x = screenX - 100;
  const int y = screenY - 140;
  if (x < 75) return SetupAction::players;
  if (x <= 245) return inBand(kCategoryRows, y, SetupAction::none);
  if (y >= 185 && y <= 219) return inBand(kPlayerNumbers, x, SetupAction::newGameOnly);
  if (x >= 370 && y >= 220) return SetupAction::disk;
  return inBand(kOptionRows, y, SetupAction::none);
}

SetupAction setupActionForKey(int code) {
  // Folds a..z to A..Z, which lie 32 lower in ASCII, since the table holds capitals only; digits
  // and ? pass unchanged.
  if (code >= 'a' && code <= 'z') code -= 32;
  for (const KeyAction& k : kKeys) {
    if (k.key == code) return k.action;
  }
  return SetupAction::none;
}

// The listed actions get by with drawSetupValues alone. The others, among them none and an
// enumerator added later without a case here, fall to the default and get the whole panel again.
bool setupActionRedrawsAll(SetupAction action) {
  switch (action) {
    case SetupAction::randomise:
    case SetupAction::trueFalse:
    case SetupAction::multi:
    case SetupAction::soundOn:
    case SetupAction::soundOff:
    case SetupAction::player1:
    case SetupAction::player2:
    case SetupAction::player3:
    case SetupAction::player4:
    case SetupAction::newGameOnly:
      return false;
    default:
      return true;
  }
}

namespace {

// Indexed by colour number 1..5, in the order of red..violet in SetupAction; slot 0 only fills the
// place.
constexpr int kBarColours[6] = {
    0, bgi::kLightRed, bgi::kLightBlue, bgi::kYellow, bgi::kLightGreen, bgi::kLightMagenta};

struct SmallButton {
  int x, y;
  const char* caption;
  SetupAction action;
};
// Positions are inside the panel. Drawing and pressing use this table but clicks do not: moving a
// button also means changing its band and its rectangle in kClickAreas. Red at y 40 answers to the
// band 35..60.
const SmallButton kSmallButtons[] = {
    {195, 40, "Red", SetupAction::red},        {195, 65, "Blue", SetupAction::blue},
    {195, 90, "Yellow", SetupAction::yellow},  {195, 115, "Green", SetupAction::green},
    {195, 140, "Violet", SetupAction::violet}, {195, 165, "All", SetupAction::all},
    {195, 190, "?", SetupAction::randomise},   {390, 40, "T/F", SetupAction::trueFalse},
    {390, 65, "Multi", SetupAction::multi},    {390, 115, "Sound", SetupAction::soundOn},
    {390, 140, "None", SetupAction::soundOff}, {261, 190, "1", SetupAction::player1},
    {304, 190, "2", SetupAction::player2},     {347, 190, "3", SetupAction::player3},
    {390, 190, "4", SetupAction::player4},
};
struct StandardButton {
  int x, y;
  const char* caption;
  SetupAction action;
};
const StandardButton kStandardButtons[] = {
    {185, 220, "OK", SetupAction::ok},
    {15, 220, "Players", SetupAction::players},
    {370, 220, "Disk", SetupAction::disk},
};

// Draws the parts that stay the same, over a cleared viewport. The category names, option labels
// and arrow marks are missing until drawSetupValues follows.
void drawSetupInFull() {
  bgi::clear_viewport();
  bgi::set_color(bgi::kYellow);
  bgi::rectangle(1, 1, 454, 255);
  bgi::set_fill_style(bgi::kSolidFill, bgi::kLightCyan);
  bgi::bar(2, 2, 453, 254);
  bgi::set_color(bgi::kBlue);
  bgi::set_text_style(bgi::kSmallFont, bgi::kHorizDir, 6);
  bgi::set_text_justify(bgi::kLeftText, bgi::kTopText);
  bgi::out_text_xy(45, 5, "Change Categories");
  bgi::out_text_xy(285, 5, "Question Type");
  bgi::out_text_xy(310, 85, "Sound");
  bgi::out_text_xy(265, 160, "Number of Players");
  bgi::set_line_style(bgi::kSolidLine, 0, bgi::kNormWidth);
  bgi::line(0, 215, 440, 215);
  bgi::line(250, 215, 250, 0);
  for (int n = 1; n <= 5; ++n) {
    bgi::set_fill_style(bgi::kSolidFill, kBarColours[n]);
    bgi::bar(15, 40 + 25 * (n - 1), 55, 60 + 25 * (n - 1));
  }
  for (const StandardButton& b : kStandardButtons) drawButton(b.x, b.y, b.caption);
  for (const SmallButton& b : kSmallButtons) drawSmallButton(b.x, b.y, b.caption);
  // Which award database the questions come from (--awards), by its last year.
  bgi::set_color(bgi::kBlue);
  // This text lies where drawSetupMessage paints its bar, so a message hides it. Records count
  // from 1, which makes records[count] the last one: the classic 68 give "Awards to 1995".
  bgi::set_text_style(bgi::kSmallFont, bgi::kHorizDir, 5);
  bgi::set_text_justify(bgi::kCenterText, bgi::kCenterText);
  bgi::out_text_xy(307, 232, ("Awards to " + awards.records[awards.count].year).c_str());
}

constexpr int kLabelX = 270;  // the question-type and sound labels
const char* const kMark = "->";

// The mark sits halfway between the column line and its label: the arrow's head
// no longer touches the label's first letter.
int markX() {
  // The width is measured in the current text style, so style and character size must be set
  // first. A mark 16 pixels wide would start at 253.
  return kLabelX - 1 - bgi::text_width(kMark);
}

void drawArrowMark(int y) {
  bgi::out_text_xy(markX(), y, kMark);
  bgi::out_text_xy(markX(), y + 1, kMark);
}

// With afterFullDrawing false the old names and marks are wiped first, since text is drawn without
// a background and new strokes would mix with the old.
void drawSetupValues(bool afterFullDrawing) {
  bgi::set_text_style(bgi::kSmallFont, bgi::kHorizDir, 6);
  bgi::set_user_char_size(5, 4, 5, 4);
  bgi::set_text_justify(bgi::kLeftText, bgi::kTopText);
  if (!afterFullDrawing) {
    bgi::set_fill_style(bgi::kSolidFill, bgi::kLightCyan);
    // Stops at 194, one pixel before the small buttons at 195, which are not drawn again here.
    bgi::bar(70, 40, 194, 160);
    // The marks' column, up to the gap before the labels.
    bgi::bar(std::min(252, markX()), 39, kLabelX - 2, 160);
  }
  bgi::set_color(bgi::kBlack);
  for (int n = 1; n <= 5; ++n) {
    bgi::out_text_xy(70, 40 + 25 * (n - 1),
                     questions.categoryNames[play.categoryOfColour[n]].c_str());
  }
  bgi::out_text_xy(70, 165, "Change All");
  bgi::out_text_xy(70, 190, "Random");
  bgi::out_text_xy(kLabelX, 40, "True or False");
  bgi::out_text_xy(kLabelX, 65, "Multiple Choice");
  bgi::out_text_xy(kLabelX, 115, "Sound On");
  bgi::out_text_xy(kLabelX, 140, "Sound Off");
  bgi::set_color(bgi::kRed);
  drawArrowMark(settings.soundEffectsOn ? 115 : 140);
  drawArrowMark(settings.trueFalseMode ? 40 : 65);
}

// Finds the button by its action, so a key shows the same button going down as a click does. none
// and newGameOnly have no button and press nothing.
void pressFor(SetupAction action) {
  for (const StandardButton& b : kStandardButtons) {
    if (b.action == action) pressButton(b.x, b.y, b.caption);
  }
  for (const SmallButton& b : kSmallButtons) {
    if (b.action == action) pressSmallButton(b.x, b.y, b.caption);
  }
}

// Carries out one action; false when it leaves the screen.
bool perform(SetupAction action) {
  pressFor(action);
  switch (action) {
    case SetupAction::players:
      // Asks only for players in the game; a count of 0 asks for nobody.
      for (int p = 1; p <= settings.playerCount && p <= kMaxPlayers; ++p)
        askPlayerName(p, settings.playerNames[p]);
      break;
    case SetupAction::red:
    case SetupAction::blue:
    case SetupAction::yellow:
    case SetupAction::green:
    case SetupAction::violet:
      // red..violet follow one another in the enum, so the difference gives the colour number:
      // yellow is two after red, hence 3. Reordering the enumerators would break this, and
      // likewise the player count below.
      chooseCategory(static_cast<int>(action) - static_cast<int>(SetupAction::red) + 1);
      break;
    case SetupAction::all:
      for (int c = 1; c <= 5; ++c) chooseCategory(c);
      break;
    case SetupAction::randomise:
      randomCategories();
      break;
    case SetupAction::ok:
      return false;
    case SetupAction::player1:
    case SetupAction::player2:
    case SetupAction::player3:
    case SetupAction::player4:
      settings.playerCount = static_cast<int>(action) - static_cast<int>(SetupAction::player1) + 1;
      startNewGame();
      break;
    case SetupAction::newGameOnly:
      startNewGame();
      break;
    case SetupAction::disk:
      azmel::setSetupMessage(saveSettings() ? "Settings saved" : "Cannot save the settings");
      break;
    case SetupAction::trueFalse:
      settings.trueFalseMode = true;
      break;
    case SetupAction::multi:
      settings.trueFalseMode = false;
      break;
    case SetupAction::soundOn:
      settings.soundEffectsOn = true;
      break;
    case SetupAction::soundOff:
      settings.soundEffectsOn = false;
      break;
    case SetupAction::none:
      break;
  }
  return true;
}

}  // namespace

void runSetupScreen() {
  bool full = true;
  for (;;) {
    if (full) drawSetupInFull();
    drawSetupValues(full);
    azmel::drawSetupMessage();
    pointer->showPointer();
    int code = 0, x = 0, y = 0;
    for (;;) {
      code = pointer->waitInput(leftButton);
      pointer->readPointerPosition(x, y);
      // A key ends the wait at once. A click, reported as -1, must fall in an accepted area,
      // otherwise the wait goes on.
      if (code != -1 || setupClickAccepted(x, y)) break;
    }
    pointer->hidePointer();
    const SetupAction action = code == -1 ? setupActionForClick(x, y) : setupActionForKey(code);
    // Cleared before perform, because the Disk action sets a new message there; the other way
    // round "Settings saved" would vanish undrawn.
    const bool hadMessage = azmel::clearSetupMessage();
    if (!perform(action)) return;
    // A message covers the award line, which drawSetupValues does not restore. After Disk and then
    // Multi, it is hadMessage that brings the full drawing.
    full = setupActionRedrawsAll(action) || hadMessage;
  }
}

}  // namespace azmel
