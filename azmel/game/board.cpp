/*
 * Moves the tokens round the ring of squares, draws the die and the panel, and carries out a turn.
 * setUpGame prepares the tables; runPanel waits for a choice and, for a roll, moves the current
 * player's token; playTurn asks the question of the square it stands on; checkForWinner restarts
 * the game or requests its end. A token's square lives in play and the pixels under it in board,
 * and the two must change in step. Board drawing uses screen coordinates and panel drawing those
 * of the panel viewport, so the viewport in force matters throughout.
 */
#include "board.h"

#include <vector>

#include "answers.h"
#include "bgi/graphics.h"
#include "buttons.h"
#include "dialogs.h"
#include "game_state.h"
#include "pointer.h"
#include "questions.h"
#include "random_numbers.h"
#include "settings_file.h"
#include "setup_screen.h"
#include "speaker_sounds.h"
#include "vpc/clock.h"

namespace azmel {

BoardScreen board;

namespace {

// Indexed by square number, with slot 0 unused: square 1 is the random one (6) and square 12 the
// blank one (0).
constexpr uint8_t kSquareColours[kSquareCount + 1] = {0, 6, 3, 2, 1, 5, 4, 2, 3, 1, 5, 4,
                                                      0, 2, 1, 5, 3, 4, 1, 5, 3, 2, 4};
constexpr int kPlayerColours[5] = {0, bgi::kRed, bgi::kBlue, bgi::kGreen, bgi::kMagenta};
constexpr int kLegendColours[6] = {
    0, bgi::kLightRed, bgi::kLightBlue, bgi::kYellow, bgi::kLightGreen, bgi::kLightMagenta};
constexpr int kTokenRadius = 15;

struct Pip {
  int x, y;
};
// Pips of die faces 0..6.
const std::vector<Pip> kDiePips[7] = {
    {},
    {{360, 170}},
    {{352, 162}, {368, 178}},
    {{368, 162}, {352, 178}, {360, 170}},
    {{352, 162}, {368, 162}, {352, 178}, {368, 178}},
    {{352, 162}, {368, 162}, {352, 178}, {368, 178}, {360, 170}},
    {{352, 162}, {368, 162}, {352, 178}, {368, 178}, {352, 170}, {368, 170}},
};

// x is relative to the panel viewport, whose left edge is at screen x 93: Roll at 35 appears at
// 128.
struct PanelButton {
  int x;
  const char* caption;
  PanelChoice choice;
};
// Must stay in left-to-right order, because panelChoiceFor uses the number of the clicked band as
// the index.
const PanelButton kPanelButtons[] = {
    {35, "Roll", PanelChoice::roll},    {110, "SetUp", PanelChoice::setUp},
    {185, "Instr", PanelChoice::instr}, {260, "New", PanelChoice::newGame},
    {335, "Quit", PanelChoice::quit},
};

struct PanelKey {
  char key;
  PanelChoice choice;
};
const PanelKey kPanelKeys[] = {
    {'r', PanelChoice::roll},    {'s', PanelChoice::setUp}, {'i', PanelChoice::instr},
    {'n', PanelChoice::newGame}, {'q', PanelChoice::quit},
};

// Click bands of the panel buttons: screen x from which each begins.
const int kPanelBandStart[] = {200, 275, 350, 425};

void wholeScreenViewport() {
  bgi::set_viewport(0, 0, 639, 479, true);
}
void panelViewport() {
  bgi::set_viewport(93, 140, 548, 396, true);
}

// Follows play.tokenSquare, so a background has to be restored before that square changes, or it
// lands on the wrong spot.
SpotPoint spotOf(int player) {
  return board.squares[play.tokenSquare[player]].spots[player];
}

void ensureBackgroundBuffers() {
  const unsigned size = bgi::image_size(0, 0, 2 * kTokenRadius, 2 * kTokenRadius);
  for (int p = 1; p <= kMaxPlayers; ++p) {
    board.tokenBackground[p].assign(size, 0);
    board.backgroundSaved[p] = false;
  }
}

// Call with the whole-screen viewport set and before the token is drawn, or the token itself would
// be saved as background.
void saveBackground(int player) {
  const SpotPoint s = spotOf(player);
  bgi::get_image(s.x - kTokenRadius, s.y - kTokenRadius, s.x + kTokenRadius, s.y + kTokenRadius,
                 board.tokenBackground[player].data());
  board.backgroundSaved[player] = true;
}

// Does nothing until a background has been saved, since the buffer holds only zeros before that.
void restoreBackground(int player) {
  if (!board.backgroundSaved[player]) return;
  const SpotPoint s = spotOf(player);
  bgi::put_image(s.x - kTokenRadius, s.y - kTokenRadius, board.tokenBackground[player].data(),
                 bgi::kCopyPut);
}

void drawLegend() {
  for (int n = 1; n <= 5; ++n) {
    bgi::set_fill_style(bgi::kSolidFill, kLegendColours[n]);
    bgi::bar(35, 20 + 35 * (n - 1), 85, 45 + 35 * (n - 1));
  }
  bgi::set_color(bgi::kYellow);
  bgi::set_text_style(bgi::kSmallFont, bgi::kHorizDir, 4);
  bgi::set_user_char_size(3, 2, 2, 1);
  bgi::set_text_justify(bgi::kLeftText, bgi::kTopText);
  for (int n = 1; n <= 5; ++n) {
    bgi::out_text_xy(100, 20 + 35 * (n - 1),
                     questions.categoryNames[play.categoryOfColour[n]].c_str());
  }
}

}  // namespace

// Numbers run clockwise: 1 to 7 along the top, 8 to 11 down the right, 12 to 18 leftwards along
// the bottom, 19 to 22 up the left. Square 14 gets x = 30 + 90 * 4 = 390 and y = 420, so its spots
// are (390, 420), (390, 455), (430, 420) and (430, 455).
void fillBoardSquares() {
  for (int n = 1; n <= kSquareCount; ++n) {
    int x = 0, y = 0, dy2 = 40, dx3 = 40;
    if (n <= 7) {
      x = 30 + 90 * (n - 1), y = 20;
    } else if (n <= 11) {
      x = 570, y = 100 + 80 * (n - 8);
    } else if (n <= 18) {
      x = 30 + 90 * (18 - n), y = 420, dy2 = 35;
    } else {
      x = 30, y = 100 + 80 * (22 - n), dx3 = 30;
    }
    BoardSquare& sq = board.squares[n];
    sq.spots[1] = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
    sq.spots[2] = {static_cast<int16_t>(x), static_cast<int16_t>(y + dy2)};
    sq.spots[3] = {static_cast<int16_t>(x + dx3), static_cast<int16_t>(y)};
    sq.spots[4] = {static_cast<int16_t>(x + dx3), static_cast<int16_t>(y + dy2)};
    sq.colour = kSquareColours[n];
  }
}

int nextSquare(int square) {
  return square >= kSquareCount ? 1 : square + 1;
}

// With a player count of 0 or 1 the turn stays with player 1.
int nextPlayer(int player) {
  return player >= settings.playerCount ? 1 : player + 1;
}

bool panelChoiceFor(int code, int x, int y, PanelChoice* choice) {
  if (code == -1) {
    if (x < 135 || x > 489 || y < 331 || y > 384) return false;
    // The band is the number of starts at or left of x: 300 has passed 200 and 275 but not 350,
    // giving band 2, Instr.
    int band = 0;
    while (band < 4 && x >= kPanelBandStart[band]) ++band;
    *choice = kPanelButtons[band].choice;
    return true;
  }
  // Folds capitals only, so 'R' (82) becomes 'r' (114) and other codes stay as they are.
  const int lower = code >= 'A' && code <= 'Z' ? code + 32 : code;
  for (const PanelKey& k : kPanelKeys) {
    if (k.key == lower) {
      *choice = k.choice;
      return true;
    }
  }
  return false;
}

// Draws nothing; the backgrounds are marked unsaved until saveStartSquareBackgrounds runs on the
// drawn board.
void setUpGame() {
  loadSettings();
  for (int p = 1; p <= kMaxPlayers; ++p) play.tokenSquare[p] = 1;
  play.lastDieFace = 6;
  ensureBackgroundBuffers();
  fillBoardSquares();
}

// Covers all four spots whatever the number of players, and puts the caller's viewport back.
void saveStartSquareBackgrounds() {
  if (board.tokenBackground[1].empty()) ensureBackgroundBuffers();
  // No real spot has x 0 (the smallest is 30), so 0 means the table has not been filled.
  if (board.squares[1].spots[1].x == 0) fillBoardSquares();
  bgi::ViewPort saved;
  bgi::get_view_settings(&saved);
  wholeScreenViewport();
  for (int p = 1; p <= kMaxPlayers; ++p) {
    const SpotPoint s = board.squares[1].spots[p];
    bgi::get_image(s.x - kTokenRadius, s.y - kTokenRadius, s.x + kTokenRadius, s.y + kTokenRadius,
                   board.tokenBackground[p].data());
    board.backgroundSaved[p] = true;
  }
  bgi::set_viewport(saved.left, saved.top, saved.right, saved.bottom, saved.clip);
}

// Does not save what it covers, so the background must be saved first. The caller's viewport is
// restored, but colour, fill and text settings stay changed.
void drawToken(int player) {
  if (player < 1 || player > kMaxPlayers) return;
  bgi::ViewPort saved;
  bgi::get_view_settings(&saved);
  wholeScreenViewport();
  const SpotPoint s = spotOf(player);
  bgi::set_color(bgi::kYellow);
  bgi::set_fill_style(bgi::kSolidFill, kPlayerColours[player]);
  bgi::fill_ellipse(s.x, s.y, kTokenRadius, kTokenRadius);
  bgi::set_text_style(bgi::kGothicFont, bgi::kHorizDir, 3);
  bgi::set_text_justify(bgi::kCenterText, bgi::kCenterText);
  const char number[2] = {static_cast<char>('0' + player), 0};
  bgi::out_text_xy(s.x + (player == 2 ? 1 : 2), s.y - 5, number);
  bgi::set_viewport(saved.left, saved.top, saved.right, saved.bottom, saved.clip);
}

// Face 0, or one out of range, gives a blank die, which rollDie uses between faces. Needs the
// panel viewport.
void drawDieFace(int face) {
  if (face < 0 || face > 6) face = 0;
  bgi::set_fill_style(bgi::kSolidFill, bgi::kWhite);
  bgi::bar(344, 154, 376, 186);
  bgi::set_color(bgi::kBrown);
  bgi::set_fill_style(bgi::kSolidFill, bgi::kBrown);
  for (const Pip& pip : kDiePips[face]) bgi::fill_ellipse(pip.x, pip.y, 3, 3);
}

// Expects the panel viewport to be set already. Input the panel does not take is ignored and the
// wait goes on.
PanelChoice runPanel() {
  bgi::clear_viewport();
  bgi::set_color(bgi::kYellow);
  bgi::rectangle(1, 1, 454, 255);
  bgi::set_fill_style(bgi::kSolidFill, bgi::kBlack);
  bgi::bar(2, 2, 453, 254);
  drawLegend();
  drawPieceWheels();
  drawDieFace(play.lastDieFace);
  for (const PanelButton& b : kPanelButtons) drawButton(b.x, 195, b.caption);
  bgi::set_color(bgi::kWhite);
  bgi::set_text_justify(bgi::kLeftText, bgi::kTopText);
  // Undoes the 3:2 by 2:1 enlargement that drawLegend set, which would otherwise carry over to
  // this line.
  bgi::set_user_char_size(1, 1, 1, 1);
  bgi::out_text_xy(100, 232, "Click a box with the left mouse button");
  if (play.firstPanelFlag && settings.soundEffectsOn) startTune();

  PanelChoice choice = PanelChoice::roll;
  pointer->showPointer();
  for (;;) {
    const int code = pointer->waitInput(leftButton);
    int x = 0, y = 0;
    pointer->readPointerPosition(x, y);
    if (panelChoiceFor(code, x, y, &choice)) break;
  }
  pointer->hidePointer();

  for (const PanelButton& b : kPanelButtons) {
    if (b.choice == choice) pressButton(b.x, 195, b.caption);
  }
  if (choice == PanelChoice::roll) {
    rollDie();
    moveToken(play.currentPlayer, play.lastDieFace);
  }
  return choice;
}

// Two draws of 0 to 6 give up to 12 flickers of 100 ms each; a sum of 0 becomes 1 so that a face
// is always rolled. Only the last face shown counts.
void rollDie() {
  int flickers = randomBelow(7) + randomBelow(7);
  if (flickers == 0) flickers = 1;
  int face = 1;
  for (int i = 0; i < flickers; ++i) {
    face = 1 + randomBelow(6);
    drawDieFace(0);
    vpc::wait_ms(50);
    drawDieFace(face);
    if (settings.soundEffectsOn) dieTick();
    vpc::wait_ms(50);
  }
  play.lastDieFace = face;
}

// Steps one square at a time: from 20, a count of 5 passes 21, 22, 1 and 2 and ends on 3. Ends in
// the panel viewport, not in the caller's.
void moveToken(int player, int count) {
  if (player < 1 || player > kMaxPlayers) return;
  wholeScreenViewport();
  for (int i = 0; i < count; ++i) {
    restoreBackground(player);
    play.tokenSquare[player] = static_cast<uint8_t>(nextSquare(play.tokenSquare[player]));
    saveBackground(player);
    drawToken(player);
    if (settings.soundEffectsOn) stepChirp();
    vpc::wait_ms(100);
  }
  panelViewport();
}

// A right answer leaves the turn with the same player, and so does the blank square, where nothing
// is asked.
void playTurn() {
  int colour = board.squares[play.tokenSquare[play.currentPlayer]].colour;
  // Replaced before it is used, so the category asked and the piece awarded belong to the same
  // drawn colour.
  if (colour == kRandomColour) colour = 1 + randomBelow(5);
  if (colour == kBlankColour) return;
  const QuestionAsker ask = board.questionStep ? board.questionStep : askQuestion;
  switch (ask(play.categoryOfColour[colour], colour)) {
    case AnswerResult::wrong:
      play.currentPlayer = nextPlayer(play.currentPlayer);
      break;
    case AnswerResult::right:
      awardPiece(colour);
      break;
    case AnswerResult::quit:
      play.quitRequested = true;
      break;
  }
}

// Answering No sets quitRequested; answering Yes clears it and starts the new game.
void checkForWinner() {
  bool winner = false;
  for (int p = 1; p <= kMaxPlayers; ++p) {
    if (!holdsAllPieces(p)) continue;
    winner = true;
    const std::string message = settings.playerNames[p] + " Won!  Play Again?";
    play.quitRequested = !askYesNo(35, 75, message.c_str());
  }
  if (winner && !play.quitRequested) startNewGame();
}

void startNewGame() {
  wholeScreenViewport();
  // Has to precede the reset of tokenSquare, as each token is erased at its old square. Only then
  // is square 1 saved, with no token left on it.
  for (int p = 1; p <= kMaxPlayers; ++p) restoreBackground(p);
  saveStartSquareBackgrounds();
  clearPieces();
  for (int p = 1; p <= kMaxPlayers; ++p) play.tokenSquare[p] = 1;
  play.currentPlayer = 1;
  for (int p = 1; p <= settings.playerCount; ++p) drawToken(p);
  panelViewport();
  if (settings.soundEffectsOn) startTune();
}

}  // namespace azmel
