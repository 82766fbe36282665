/*
 * Tests the board game's rules: the ring of squares, the order of the players, the panel's input
 * and the effect of one turn. The rules work on the shared objects board, settings and play, so
 * tests set up what they depend on first. The turn tests put a scripted function in place of the
 * question step, set a token on a square and call playTurn, then read the outcome from play and
 * from what the script recorded.
 */
#include "board.h"

#include <gtest/gtest.h>

#include <set>

#include "answers.h"
#include "game_state.h"
#include "random_numbers.h"
#include "setup_screen.h"

using namespace azmel;

namespace {

TEST(Board, SquareColoursAndTokenSpots) {
  fillBoardSquares();
  // Squares count from 1, so square n reads entry n - 1: square 4 has colour 1. The single 0 is
  // square 12, the blank one.
  const int colours[] = {6, 3, 2, 1, 5, 4, 2, 3, 1, 5, 4, 0, 2, 1, 5, 3, 4, 1, 5, 3, 2, 4};
  for (int n = 1; n <= kSquareCount; ++n) EXPECT_EQ(board.squares[n].colour, colours[n - 1]) << n;
  struct Spot {
    int square, player, x, y;
  };
  // Players 2 and 4 stand below 1 and 3, and players 3 and 4 to the right of 1 and 2. Both offsets
  // are 40, except 35 down on the bottom row (420 to 455) and 30 across on squares 19 to 22 (30 to
  // 60).
  const Spot spots[] = {
      {1, 1, 30, 20},    {1, 2, 30, 60},    {1, 3, 70, 20},    {1, 4, 70, 60},   {7, 1, 570, 20},
      {7, 4, 610, 60},   {8, 1, 570, 100},  {8, 2, 570, 140},  {8, 3, 610, 100}, {11, 4, 610, 380},
      {12, 1, 570, 420}, {12, 2, 570, 455}, {12, 3, 610, 420}, {18, 1, 30, 420}, {18, 4, 70, 455},
      {19, 1, 30, 340},  {19, 2, 30, 380},  {19, 3, 60, 340},  {22, 1, 30, 100}, {22, 4, 60, 140},
  };
  for (const Spot& s : spots) {
    EXPECT_EQ(board.squares[s.square].spots[s.player].x, s.x) << s.square << "/" << s.player;
    EXPECT_EQ(board.squares[s.square].spots[s.player].y, s.y) << s.square << "/" << s.player;
  }
}

TEST(Board, TokensWrapRoundTheRing) {
  // Five steps run 21, 22, 1, 2, 3; there is no square 0.
  int square = 20;
  for (int i = 0; i < 5; ++i) square = nextSquare(square);
  EXPECT_EQ(square, 3);
  EXPECT_EQ(nextSquare(21), 22);
  EXPECT_EQ(nextSquare(22), 1);
}

TEST(Board, TurnPassesRoundThePlayers) {
  settings.playerCount = 3;
  EXPECT_EQ(nextPlayer(1), 2);
  EXPECT_EQ(nextPlayer(3), 1);
  settings.playerCount = 1;
  EXPECT_EQ(nextPlayer(1), 1);
}

TEST(Board, PanelKeysAndClickBands) {
  struct Case {
    int code, x, y;
    bool taken;
    PanelChoice choice;
  };
  // Code -1 carries no key, so the pointer decides, with both edges of a band included: x 135 to
  // 199 rolls, and y runs from 331 to 384. A listed letter wins over the pointer: Q at x 300 quits
  // although that is the instr band. Other keys are refused even over a button.
  const Case cases[] = {
      {'r', 0, 0, true, PanelChoice::roll},       {'R', 0, 0, true, PanelChoice::roll},
      {'s', 0, 0, true, PanelChoice::setUp},      {'S', 0, 0, true, PanelChoice::setUp},
      {'i', 0, 0, true, PanelChoice::instr},      {'I', 0, 0, true, PanelChoice::instr},
      {'n', 0, 0, true, PanelChoice::newGame},    {'N', 0, 0, true, PanelChoice::newGame},
      {'q', 0, 0, true, PanelChoice::quit},       {'Q', 300, 350, true, PanelChoice::quit},
      {'x', 150, 350, false, PanelChoice::roll},  {13, 150, 350, false, PanelChoice::roll},
      {-1, 135, 331, true, PanelChoice::roll},    {-1, 199, 384, true, PanelChoice::roll},
      {-1, 200, 350, true, PanelChoice::setUp},   {-1, 274, 350, true, PanelChoice::setUp},
      {-1, 275, 350, true, PanelChoice::instr},   {-1, 349, 350, true, PanelChoice::instr},
      {-1, 350, 350, true, PanelChoice::newGame}, {-1, 424, 350, true, PanelChoice::newGame},
      {-1, 425, 350, true, PanelChoice::quit},    {-1, 489, 350, true, PanelChoice::quit},
      {-1, 134, 350, false, PanelChoice::roll},   {-1, 490, 350, false, PanelChoice::roll},
      {-1, 300, 330, false, PanelChoice::roll},   {-1, 300, 385, false, PanelChoice::roll},
  };
  for (const Case& c : cases) {
    PanelChoice choice = PanelChoice::roll;
    EXPECT_EQ(panelChoiceFor(c.code, c.x, c.y, &choice), c.taken) << c.code << " " << c.x;
    // For refused input the choice column is only a filler and is not compared.
    if (c.taken) {
      EXPECT_EQ(choice, c.choice) << c.code << " " << c.x;
    }
  }
}

// The question step of the turn rules, scripted.
struct Asked {
  int calls = 0;
  int category = 0;
  int colour = 0;
  AnswerResult answer = AnswerResult::right;
} asked;

AnswerResult scriptedQuestion(int category, int colour) {
  ++asked.calls;
  asked.category = category;
  asked.colour = colour;
  return asked.answer;
}

class Turns : public ::testing::Test {
 protected:
  // The reset of play must come before currentPlayer is set, or it would wipe it. The fixed seed
  // makes the random draws repeatable.
  void SetUp() override {
    fillBoardSquares();
    play = {};
    board.questionStep = scriptedQuestion;
    asked = Asked{};
    settings.playerCount = 3;
    play.currentPlayer = 2;
    seedRandom(7);
  }
  // Otherwise the global board would keep pointing at the script after the test.
  void TearDown() override { board.questionStep = nullptr; }
  // Places the token directly, without a roll, for whoever's turn it is; after a wrong answer the
  // next call therefore acts for the next player.
  void landOn(int square, AnswerResult answer) {
    play.tokenSquare[play.currentPlayer] = static_cast<uint8_t>(square);
    asked.answer = answer;
    playTurn();
  }
};

TEST_F(Turns, BlankSquareAsksNothingAndKeepsTheTurn) {
  // Had a question been asked, this wrong answer would have passed the turn to player 3.
  landOn(12, AnswerResult::wrong);
  EXPECT_EQ(asked.calls, 0);
  EXPECT_EQ(play.currentPlayer, 2);
  EXPECT_FALSE(play.quitRequested);
}

TEST_F(Turns, RightAnswerEarnsThePieceAndKeepsTheTurn) {
  landOn(4, AnswerResult::right);  // red
  EXPECT_EQ(asked.colour, 1);
  EXPECT_EQ(asked.category, 1);
  EXPECT_TRUE(play.pieces[2][1]);
  EXPECT_EQ(play.currentPlayer, 2);
  landOn(4, AnswerResult::right);  // owned already: nothing more
  EXPECT_TRUE(play.pieces[2][1]);
  EXPECT_FALSE(holdsAllPieces(2));
}

TEST_F(Turns, WrongAnswerPassesTheTurnAndWraps) {
  landOn(3, AnswerResult::wrong);  // blue
  EXPECT_EQ(asked.colour, 2);
  EXPECT_FALSE(play.pieces[2][2]);
  EXPECT_EQ(play.currentPlayer, 3);
  landOn(3, AnswerResult::wrong);
  EXPECT_EQ(play.currentPlayer, 1);
}

TEST_F(Turns, QuitAsksForTheConfirmation) {
  landOn(6, AnswerResult::quit);  // green
  EXPECT_EQ(asked.colour, 4);
  EXPECT_TRUE(play.quitRequested);
  EXPECT_EQ(play.currentPlayer, 2);
  EXPECT_FALSE(play.pieces[2][4]);
}

TEST_F(Turns, TheColourChoosesTheCategory) {
  // A category unlike its colour shows that the question follows the mapping while the piece
  // follows the colour.
  play.categoryOfColour[5] = 7;
  landOn(5, AnswerResult::right);  // violet
  EXPECT_EQ(asked.colour, 5);
  EXPECT_EQ(asked.category, 7);
  EXPECT_TRUE(play.pieces[2][5]);
}

TEST_F(Turns, TheQuestionSquareDrawsAColour) {
  std::set<int> colours;
  // Right answers keep the turn, so player 2 collects the pieces of all 200 draws.
  for (int i = 0; i < 200; ++i) {
    landOn(1, AnswerResult::right);
    EXPECT_EQ(asked.category, play.categoryOfColour[asked.colour]);
    colours.insert(asked.colour);
  }
  EXPECT_EQ(colours, (std::set<int>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(holdsAllPieces(2));
}

}  // namespace
