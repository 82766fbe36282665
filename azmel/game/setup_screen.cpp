#include "setup_screen.h"

#include "random_numbers.h"

int categoryOfColour[6] = {0, 1, 2, 3, 4, 5};

void resetCategories() {
  for (int c = 1; c <= 5; ++c) categoryOfColour[c] = c;
}

void randomCategories() {
  for (int c = 1; c <= 5; ++c) categoryOfColour[c] = 0;
  for (int c = 1; c <= 5; ++c) {
    int pick;
    bool taken;
    do {
      pick = randomBelow(8);
      taken = false;
      for (int s = 1; s <= 5; ++s) taken = taken || categoryOfColour[s] == pick;
    } while (taken);
    categoryOfColour[c] = pick;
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
    {35, 60, SetupAction::red},      {61, 85, SetupAction::blue},
    {86, 110, SetupAction::yellow},  {111, 135, SetupAction::green},
    {136, 160, SetupAction::violet}, {161, 185, SetupAction::all},
    {186, 210, SetupAction::randomise}, {211, 250, SetupAction::ok},
};
// The player numbers, by x inside the panel.
const Band kPlayerNumbers[] = {
    {260, 302, SetupAction::player1}, {303, 345, SetupAction::player2},
    {346, 388, SetupAction::player3}, {389, 430, SetupAction::player4},
};
// The question type and sound column, by y.
const Band kOptionRows[] = {
    {35, 60, SetupAction::trueFalse}, {61, 85, SetupAction::multi},
    {111, 135, SetupAction::soundOn}, {136, 160, SetupAction::soundOff},
};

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
    {'R', SetupAction::red},     {'B', SetupAction::blue},      {'Y', SetupAction::yellow},
    {'G', SetupAction::green},   {'V', SetupAction::violet},    {'A', SetupAction::all},
    {'?', SetupAction::randomise}, {'T', SetupAction::trueFalse}, {'M', SetupAction::multi},
    {'S', SetupAction::soundOn}, {'N', SetupAction::soundOff},  {'1', SetupAction::player1},
    {'2', SetupAction::player2}, {'3', SetupAction::player3},   {'4', SetupAction::player4},
    {'P', SetupAction::players}, {'D', SetupAction::disk},      {'O', SetupAction::ok},
};

// The chooser's letter bands on screen x - 93.
const int kLetterBandStart[] = {15, 46, 96, 136, 176, 216, 256, 296, 336, 376, 416};

}  // namespace

bool setupClickAccepted(int x, int y) {
  for (const Rect& r : kClickAreas) {
    if (x > r.left && x < r.right && y > r.top && y < r.bottom) return true;
  }
  return false;
}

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
  if (code >= 'a' && code <= 'z') code -= 32;
  for (const KeyAction& k : kKeys) {
    if (k.key == code) return k.action;
  }
  return SetupAction::none;
}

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

int chooserLetterForClick(int screenX, int screenY) {
  if (screenX < 115 || screenY < 351 || screenY > 379) return 0;
  const int x = screenX - 93;
  for (int letter = 1; letter <= 10; ++letter) {
    if (x >= kLetterBandStart[letter - 1] && x < kLetterBandStart[letter]) return letter;
  }
  return 0;
}
