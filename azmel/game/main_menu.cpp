// The program's spine: start-up, main menu, the board-game frame, closing.
#include "main_menu.h"

#include <bgi/graphics.h>
#include <vpc/lifecycle.h>

#include <cstdio>
#include <cstdlib>

#include "answers.h"
#include "award_database.h"
#include "board.h"
#include "browser.h"
#include "buttons.h"
#include "command_line.h"
#include "dialogs.h"
#include "game_state.h"
#include "graphics_startup.h"
#include "help_pages.h"
#include "menu_choice.h"
#include "music.h"
#include "picture_loader.h"
#include "pointer.h"
#include "questions.h"
#include "random_numbers.h"
#include "setup_screen.h"

namespace azmel {

namespace {

// Later coordinates count from the screen's own corner again. The menu calls this on every pass,
// because a finished board game leaves the smaller panel viewport set.
void wholeScreen() {
  bgi::set_viewport(0, 0, bgi::get_max_x(), bgi::get_max_y(), true);
}

// Coordinates now count from (93, 140), so the setup screen's frame at (1, 1) to (454, 255) lands
// on the yellow one that runBoardGame draws at (94, 141) to (547, 395).
void panelViewport() {
  bgi::set_viewport(93, 140, 548, 396, true);
}

void showOrAbort(const char* name) {
  if (!showPicture(name)) abortNoBoard();
}

struct MenuButton {
  int x;
  const char* caption;
};
const MenuButton kMenuButtons[] = {{120, "Board Game"}, {260, "Fact Sheet"}, {400, "Quit"}};

// Position and size must stay the same as in runMainMenu's drawSizedButton calls, or the pressed
// button would not cover the drawn one.
void pressMenuButton(int index, bool underline) {
  pressSizedButton(kMenuButtons[index].x, 452, 120, 25, kMenuButtons[index].caption, underline);
}

// Leaves the whole screen as the viewport, so a caller that goes on with the panel has to call
// panelViewport again.
void askPlayers() {
  wholeScreen();
  settings.playerCount = askPlayerCount(135, 215, "How many players?");
}

}  // namespace

void abortNoBoard() {
  std::fprintf(stderr, "Can not load board, aborting ...\n");
  closeGraphics();
  std::exit(1);
}

void runStartUp() {
  detectEgaVga();
  startGraphics();
  offerMusic(paramCount() + 1, commandLineArgs());
  if (pointer->initPointer()) pointer->showPointer();
  pointer->movePointer(75, 375);
  pointer->hidePointer();
  if (!pointer->mousePresent) showKeyboardUsage();
  showPicture("neon2.pic");
  if (!loadAwardDatabase()) {
    // The game cannot ask questions without the whole table: stop before the menu.
    closeGraphics();
    std::fprintf(stderr, "%s\n", awardDatabaseError().c_str());
    std::exit(1);
  }
  waitForContinue();
}

void runMainMenu() {
  for (;;) {
    wholeScreen();
    showOrAbort("azmel4.pic");
    bgi::set_fill_style(bgi::kSolidFill, bgi::kBlack);
    bgi::bar(632, 0, 639, 479);
    if (music.enabled) startSong(1);
    for (const MenuButton& b : kMenuButtons) drawSizedButton(b.x, 452, 120, 25, b.caption, true);
    pointer->showPointer();
    int code = 0, x = 0, y = 0;
    // The position is read after every input, so it belongs to the input being tested; the last
    // code and position are what menuChoiceFor decides on.
    do {
      code = pointer->waitInput(leftButton);
      pointer->readPointerPosition(x, y);
    } while (!menuInputTaken(code, x, y));
    pointer->hidePointer();
    // The menu's song ends before the choice is carried out, since runBoardGame starts song 2
    // itself.
    if (music.enabled) stopSong();
    switch (menuChoiceFor(code, x, y)) {
      case MenuChoice::boardGame:
        pressMenuButton(0, true);
        runBoardGame();
        break;
      case MenuChoice::factSheet:
        pressMenuButton(1, true);
        runFactSheetBrowser();
        break;
      default:
        // Quit is drawn again without its underline.
        pressMenuButton(2, false);
        return;
    }
  }
}

void applyCommandLineOptions() {
  for (int i = 1; i <= paramCount(); ++i) applyBoardGameOption(paramStr(i));
}

void runBoardGame() {
  showOrAbort("azmel1.pic");
  if (music.enabled) startSong(2);
  play = {};  // no pieces, tokens on square 1, die face 6, player 1, categories 1..5
  setUpGame();
  saveStartSquareBackgrounds();
  fillCategoryNames();
  play.firstPanelFlag = true;
  reseedFromTimeOfDay();
  // Comes after setUpGame so that a parameter wins over what settings already holds: with "3" the
  // player count becomes 3 and the question below is skipped.
  applyCommandLineOptions();
  if (settings.playerCount == 0) askPlayers();
  for (int p = 1; p <= settings.playerCount; ++p) drawToken(p);
  bgi::set_color(bgi::kYellow);
  // These corners are screen coordinates, so the frame has to be drawn before the viewport shrinks
  // to the panel.
  bgi::rectangle(94, 141, 547, 395);
  panelViewport();
  bgi::set_bk_color(bgi::kBlack);
  do {
    if (music.enabled) keepSongPlaying();
    PanelChoice choice = runPanel();
    // Only the first runPanel call of a game sees the flag set.
    play.firstPanelFlag = false;
    switch (choice) {
      case PanelChoice::roll:
        playTurn();
        checkForWinner();
        break;
      case PanelChoice::setUp:
        runSetupScreen();
        break;
      case PanelChoice::instr:
        showHelpPages();
        break;
      case PanelChoice::newGame:
        askPlayers();
        panelViewport();
        startNewGame();
        resetCategories();
        break;
      case PanelChoice::quit:
        play.quitRequested = true;
        break;
    }
    // Choosing Quit is only a request: a false answer here clears the flag and the loop shows the
    // panel again.
    if (play.quitRequested) play.quitRequested = askYesNo(35, 75, "Do you want to Quit?");
  } while (!play.quitRequested);
  if (music.enabled) stopSong();
}

void runClosing() {
  pointer->resetMouseDriver();
  wholeScreen();
  showOrAbort("neon2.pic");
  wholeScreen();
  waitForContinue();
  closeGraphics();
  if (music.enabled) stopSong();
  std::exit(0);
}

}  // namespace azmel
