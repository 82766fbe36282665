#pragma once
#include <cstdint>
#include <vector>

namespace azmel {

// The ring of 22 squares, the tokens, the die, the panel and the turns.

inline constexpr int kSquareCount = 22;
inline constexpr int kBlankColour = 0;
inline constexpr int kRandomColour = 6;  // the "?" square

struct SpotPoint {
  int16_t x;
  int16_t y;
};

struct BoardSquare {
  SpotPoint spots[5];  // token spots of players 1..4; slot 0 unused
  uint8_t colour;      // 0 blank, 1..5 a category colour, 6 random
};

enum class AnswerResult;
using QuestionAsker = AnswerResult (*)(int category, int colour);

// The drawn board: the square table and the screen under each token.
struct BoardScreen {
  // Squares 1..22 clockwise from the top-left corner; slot 0 unused.
  BoardSquare squares[kSquareCount + 1] = {};
  // The screen under each token, 31 x 31 pixels; kept for the whole run.
  std::vector<uint8_t> tokenBackground[5];
  bool backgroundSaved[5] = {};
  // The question step of a turn, when a test puts another in.
  QuestionAsker questionStep = nullptr;  // null: askQuestion
};
extern BoardScreen board;

enum class PanelChoice { roll, setUp, instr, newGame, quit };

// Fills the square table (it is a pure function of the square number).
void fillBoardSquares();
// The square after one step, 22 wrapping to 1.
int nextSquare(int square);
// The player after the current one, settings.playerCount wrapping to 1.
int nextPlayer(int player);
// Input of the panel's wait mapped to a choice; false when the input is not
// one the panel takes. code is waitInput's value (-1 a click); x the pointer's
// screen x.
bool panelChoiceFor(int code, int pointerX, int pointerY, PanelChoice* choice);

// Board-game start: settings from azmel.ini or the defaults, tokens on square
// 1, die face 6, token background buffers, the square table.
void setUpGame();
// Saves the board under the four token spots of square 1 as the tokens'
// backgrounds (whole-screen viewport).
void saveStartSquareBackgrounds();
void drawToken(int player);
void drawDieFace(int face);
// Shows the panel and returns the user's choice; for Roll the die has been
// rolled and the current player's token moved.
PanelChoice runPanel();
void rollDie();
void moveToken(int player, int count);
void playTurn();
void checkForWinner();
void startNewGame();

}  // namespace azmel
