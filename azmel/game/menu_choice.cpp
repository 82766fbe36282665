/*
 * Turns a main-menu input, a key code plus the pointer's position, first into "is the wait over"
 * and then into a choice, and writes command-line options into the shared settings. menuChoiceFor
 * expects an input that menuInputTaken has accepted, because everything that fails its first two
 * tests becomes Quit.
 */
#include "menu_choice.h"

#include "game_state.h"
#include "pointer.h"

namespace azmel {

bool menuInputTaken(int code, int pointerX, int pointerY) {
  switch (code) {
    case 'B':
    case 'b':
    case 'F':
    case 'f':
    case 'Q':
    case 'q':
      return true;
    default:
      return PointerDevice::pointInRect(120, 450, 520, 480, pointerX, pointerY);
  }
}

MenuChoice menuChoiceFor(int code, int pointerX, int pointerY) {
  if (code == 'B' || code == 'b' ||
      PointerDevice::pointInRect(120, 450, 239, 480, pointerX, pointerY))
    return MenuChoice::boardGame;
  if (code == 'F' || code == 'f' ||
      PointerDevice::pointInRect(240, 450, 379, 480, pointerX, pointerY))
    return MenuChoice::factSheet;
  return MenuChoice::quit;
}

void applyBoardGameOption(const char* param) {
  if (!param) return;
  switch (param[0]) {
    case 's':
    case 'S':
      settings.soundEffectsOn = true;
      break;
    case 'o':
    case 'O':
      settings.soundEffectsOn = false;
      break;
    case '1':
    case '2':
    case '3':
    case '4':
      // The digits' codes are consecutive, so '3' - '0' is 3; "12" gives 1.
      settings.playerCount = param[0] - '0';
      break;
    case 't':
    case 'T':
      settings.trueFalseMode = true;
      break;
    case 'm':
    case 'M':
      settings.trueFalseMode = false;
      break;
    default:
      break;  // "+" and "-" belong to the music question
  }
}

}  // namespace azmel
