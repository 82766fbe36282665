// The panel, the die and the tokens on the screen.
#include <set>

#include "game_screens_fixture.h"

using namespace azmel;

using namespace toolkit_test;
using game_test::GameScreenTest;

namespace {

class BoardScreen : public GameScreenTest {};

TEST_F(BoardScreen, PanelKeysAndClicksGiveTheirChoices) {
  const std::pair<Event, PanelChoice> cases[] = {
      {key('s'), PanelChoice::setUp},        {key('I'), PanelChoice::instr},
      {key('i'), PanelChoice::instr},        {key('N'), PanelChoice::newGame},
      {key('q'), PanelChoice::quit},         {click(230, 350), PanelChoice::setUp},
      {click(300, 350), PanelChoice::instr}, {click(400, 350), PanelChoice::newGame},
      {click(450, 350), PanelChoice::quit},
  };
  // Each script puts two inputs that must be refused ahead of the real one, so the wait has to go
  // past both. Roll has its own test below, since it also moves a token.
  for (const auto& [input, choice] : cases) {
    // Keys the panel does not take and clicks outside its row are passed over.
    script({key('x'), click(300, 300), input});
    EXPECT_EQ(runPanel(), choice);
    // An empty queue shows that the refused inputs were consumed and not left over for the next
    // case.
    EXPECT_TRUE(fake().events.empty());
  }
}

TEST_F(BoardScreen, RollMovesTheCurrentTokenByTheDie) {
  std::set<int> faces;
  // Even rolls click inside the Roll band and odd ones press R, so both ways of rolling are
  // exercised.
  for (int roll = 0; roll < 40; ++roll) {
    const int before = play.tokenSquare[1];
    script({roll % 2 ? key('R') : click(150, 350)});
    ASSERT_EQ(runPanel(), PanelChoice::roll);
    ASSERT_GE(play.lastDieFace, 1);
    ASSERT_LE(play.lastDieFace, 6);
    faces.insert(play.lastDieFace);
    // Squares count from 1, so the sum is taken from 0 and shifted back: from square 20 a die of 5
    // gives (19 + 5) % 22 + 1 = 3.
    EXPECT_EQ(play.tokenSquare[1], (before - 1 + play.lastDieFace) % kSquareCount + 1);
    EXPECT_EQ(play.tokenSquare[2], 1);
    // The token is drawn on its new spot, in player 1's red.
    const SpotPoint s = board.squares[play.tokenSquare[1]].spots[1];
    EXPECT_EQ(screenPixel(s.x - 8, s.y + 8), bgi::kRed);
  }
  // The 40 rolls must be enough for each of the six faces to turn up at least once.
  EXPECT_EQ(faces.size(), 6u);
}

TEST_F(BoardScreen, MovingRestoresTheBoardAndWrapsPastSquareTwentyTwo) {
  // A mark on the board under square 20's spot for player 1.
  bgi::set_viewport(0, 0, 639, 479, true);
  const SpotPoint s20 = board.squares[20].spots[1];
  const SpotPoint s1 = board.squares[1].spots[1];
  moveToken(1, 19);  // 1 -> 20
  ASSERT_EQ(play.tokenSquare[1], 20);
  EXPECT_EQ(screenPixel(s1.x - 8, s1.y + 8), bgi::kDarkGray) << "square 1 shows the board again";
  // The steps are 21, 22, 1, 2 and 3, so the token crosses the end of the ring.
  moveToken(1, 5);
  EXPECT_EQ(play.tokenSquare[1], 3);
  EXPECT_EQ(screenPixel(s20.x - 8, s20.y + 8), bgi::kDarkGray);
  const SpotPoint s3 = board.squares[3].spots[1];
  EXPECT_EQ(screenPixel(s3.x - 8, s3.y + 8), bgi::kRed);
  // Player 2's token never moved.
  EXPECT_EQ(screenPixel(board.squares[1].spots[2].x - 8, board.squares[1].spots[2].y + 8),
            bgi::kBlue);
}

TEST_F(BoardScreen, DieFaces) {
  struct Pip {
    int x, y;
  };
  // Places 0 to 3 are the corners, 4 is the centre, and 5 and 6 are the middles of the left and
  // right sides. Face 3, for example, uses 1, 2 and 4, the rising diagonal.
  const Pip all[] = {{352, 162}, {368, 162}, {352, 178}, {368, 178},
                     {360, 170}, {352, 170}, {368, 170}};
  // Which of the seven pip places each face uses.
  const bool uses[7][7] = {
      {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 1, 0, 0}, {1, 0, 0, 1, 0, 0, 0}, {0, 1, 1, 0, 1, 0, 0},
      {1, 1, 1, 1, 0, 0, 0}, {1, 1, 1, 1, 1, 0, 0}, {1, 1, 1, 1, 0, 1, 1},
  };
  for (int face = 0; face <= 6; ++face) {
    // The die is not cleared between faces, so each drawing must also paint out old pips: the
    // centre is brown for 5 and white again for 6.
    drawDieFace(face);
    for (int i = 0; i < 7; ++i) {
      EXPECT_EQ(bgi::get_pixel(all[i].x, all[i].y), uses[face][i] ? bgi::kBrown : bgi::kWhite)
          << "face " << face << " pip " << i;
    }
  }
}

TEST_F(BoardScreen, NewGamePutsEveryoneBackOnSquareOne) {
  moveToken(1, 7);
  moveToken(2, 3);
  play.currentPlayer = 2;
  play.pieces[1][3] = true;
  startNewGame();
  EXPECT_EQ(play.tokenSquare[1], 1);
  EXPECT_EQ(play.tokenSquare[2], 1);
  EXPECT_EQ(play.currentPlayer, 1);
  EXPECT_FALSE(play.pieces[1][3]);
  const SpotPoint old1 = board.squares[8].spots[1];
  EXPECT_EQ(screenPixel(old1.x - 8, old1.y + 8), bgi::kDarkGray);
  EXPECT_EQ(screenPixel(board.squares[1].spots[1].x - 8, board.squares[1].spots[1].y + 8),
            bgi::kRed);
}

TEST_F(BoardScreen, WinnerIsAskedToPlayAgain) {
  for (int c = 1; c <= 5; ++c) play.pieces[2][c] = true;
  moveToken(1, 4);
  script({key('y')});
  checkForWinner();
  EXPECT_FALSE(play.quitRequested);
  EXPECT_FALSE(holdsAllPieces(2)) << "a new game began";
  EXPECT_EQ(play.tokenSquare[1], 1);

  for (int c = 1; c <= 5; ++c) play.pieces[1][c] = true;
  script({key('n')});
  checkForWinner();
  EXPECT_TRUE(play.quitRequested);
  EXPECT_TRUE(holdsAllPieces(1)) << "No keeps the finished game";
  play.quitRequested = false;
  // With no input queued, a question asked here would run out of input instead of passing
  // unnoticed.
  script({});
  clearPieces();
  checkForWinner();  // nobody has won: no question
  EXPECT_FALSE(play.quitRequested);
}

}  // namespace
