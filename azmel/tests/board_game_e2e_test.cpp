// A two-player board game played through to a winner by the real program.
//
// Virtual time makes every run of one script identical, so the game is
// played by replay: each turn is tried with an answer key, and the result box
// on the screenshot (green right, red wrong) tells whether that key gave the
// outcome the game plan wants; the script then grows by that turn.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "e2e_disk.h"

namespace {

using azmel_e2e::ega;
using vpc::testkit::Image;
using vpc::testkit::RunOptions;
using vpc::testkit::RunResult;
using vpc::testkit::TempDir;

constexpr double kFirstRoll = 4.0;
constexpr double kTurnLength = 4.0;

// Token spots of the board, as the program places them.
struct Spot {
  int x, y;
};
Spot spotOf(int square, int player) {
  int x, y, dy = 40, dx = 40;
  if (square <= 7) {
    x = 30 + 90 * (square - 1), y = 20;
  } else if (square <= 11) {
    x = 570, y = 100 + 80 * (square - 8);
  } else if (square <= 18) {
    x = 30 + 90 * (18 - square), y = 420, dy = 35;
  } else {
    x = 30, y = 100 + 80 * (22 - square), dx = 30;
  }
  return {x + (player >= 3 ? dx : 0), y + (player % 2 == 0 ? dy : 0)};
}

const int kTokenColours[3] = {0, 4, 1};               // red, blue
const int kPieceColours[6] = {0, 12, 9, 14, 10, 13};  // as the wheels show them
const int kHeaderColours[6] = {0, 12, 9, 14, 2, 5};   // the question's header strip

// The square where the player's token stands, 0 when it is not on exactly one.
int tokenSquare(const Image& shot, int player) {
  int found = 0;
  for (int square = 1; square <= 22; ++square) {
    const Spot s = spotOf(square, player);
    if (shot.count(ega(kTokenColours[player]), s.x - 15, s.y - 15, s.x + 15, s.y + 15) > 300) {
      if (found) return 0;
      found = square;
    }
  }
  return found;
}

// The colour of the square asked about, from the header strip; 0 for none.
int questionColour(const Image& shot) {
  for (int c = 1; c <= 5; ++c) {
    if (shot.at(300, 150) == ega(kHeaderColours[c])) return c;
  }
  return 0;
}

enum class Outcome { noQuestion, right, wrong, unknown };

Outcome outcomeOf(const Image& shot) {
  if (shot.at(150, 175) == ega(12)) return Outcome::noQuestion;  // the panel's legend
  if (shot.at(160, 340) == ega(2)) return Outcome::right;        // result box title bars
  if (shot.at(160, 340) == ega(4)) return Outcome::wrong;
  return Outcome::unknown;
}

// Wheel of a player on the panel, in screen pixels.
bool wheelShows(const Image& panel, int player, int colour) {
  const int cy = player == 1 ? 180 : 250;
  return panel.count(ega(kPieceColours[colour]), 390, cy - 24, 436, cy + 24) > 20;
}

// The player's name above the wheel (below the panel's yellow frame).
bool nameHighlighted(const Image& panel, int player) {
  const int y = player == 1 ? 142 : 210;
  return panel.count(ega(14), 370, y, 456, y + 10) > 5;
}

std::string at(double t, const std::string& what) {
  std::ostringstream line;
  line << "at " << t << " " << what << "\n";
  return line.str();
}

class BoardGame : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(azmel_e2e::makeDisk(dir_)); }

  RunResult play(const std::string& script, double limit) {
    RunOptions options;
    options.args = {"o"};  // speaker effects off: shorter turns
    options.script = script;
    options.limit_seconds = limit;
    RunResult r = vpc::testkit::run(azmel_e2e::program(), dir_, options);
    ++runs_;
    return r;
  }

  TempDir dir_;
  int runs_ = 0;
};

TEST_F(BoardGame, TwoPlayersPlayToAWinner) {
  std::string script = at(1.0, "press Space") + at(2.0, "press B") + at(3.0, "press 2");
  int current = 1;
  int square[3] = {0, 1, 1};
  std::set<int> owned[3];
  bool firstWrongDone = false, secondRightDone = false, secondWrongDone = false;
  int rights = 0, wrongs = 0, blanks = 0;
  double t = kFirstRoll;
  int winner = 0;

  for (int turn = 0; turn < 80 && !winner; ++turn, t += kTurnLength) {
    // The plan: player 1 misses once, player 2 answers once right and once
    // wrong, then player 1 answers right until the game is won.
    const bool wantRight = current == 1 ? firstWrongDone : !secondRightDone;
    const char* keys = wantRight ? "1234" : "12";
    std::string lines;
    Outcome outcome = Outcome::unknown;
    Image shot, panel;
    for (const char* k = keys; *k && outcome == Outcome::unknown; ++k) {
      const std::string name = "t" + std::to_string(turn) + "k" + *k;
      lines = at(t, "press R") + at(t + 2.5, std::string("press ") + *k) +
              at(t + 3.0, "shot " + name + "q.png") + at(t + 3.3, "press O") +
              at(t + 3.8, "shot " + name + "p.png");
      const RunResult r = play(script + lines, t + 3.9);
      ASSERT_TRUE(r.ok()) << vpc::testkit::describe(r);
      shot = r.shot(name + "q.png");
      panel = r.shot(name + "p.png");
      ASSERT_TRUE(shot.valid() && panel.valid()) << vpc::testkit::describe(r);
      const Outcome seen = outcomeOf(shot);
      ASSERT_NE(seen, Outcome::unknown) << "turn " << turn << " key " << *k;
      if (seen == Outcome::noQuestion || (seen == Outcome::right) == wantRight) outcome = seen;
    }
    ASSERT_NE(outcome, Outcome::unknown) << "turn " << turn << ": no key gave the planned answer";

    // The token moved one to six squares on; the other one stayed. Read from the
    // panel shot: an open result box covers part of the bottom row.
    const int now = tokenSquare(panel, current);
    ASSERT_NE(now, 0) << "turn " << turn;
    const int steps = (now - square[current] + 22) % 22;
    EXPECT_GE(steps, 1) << "turn " << turn;
    EXPECT_LE(steps, 6) << "turn " << turn;
    square[current] = now;
    EXPECT_EQ(tokenSquare(panel, 3 - current), square[3 - current]) << "turn " << turn;

    if (outcome == Outcome::noQuestion) {
      EXPECT_EQ(now, 12) << "only the blank square asks nothing";
      ++blanks;
    } else {
      EXPECT_NE(now, 12);
      const int colour = questionColour(shot);
      ASSERT_NE(colour, 0) << "turn " << turn;
      if (now != 1) {
        // The square's own colour (square 1 draws one at random).
        const int kSquareColours[23] = {0, 6, 3, 2, 1, 5, 4, 2, 3, 1, 5, 4,
                                        0, 2, 1, 5, 3, 4, 1, 5, 3, 2, 4};
        EXPECT_EQ(colour, kSquareColours[now]) << "turn " << turn;
      }
      if (outcome == Outcome::right) {
        owned[current].insert(colour);
        ++rights;
        if (current == 2) secondRightDone = true;
        if (owned[current].size() == 5) winner = current;
      } else {
        ++wrongs;
        if (current == 1) firstWrongDone = true;
        if (current == 2) secondWrongDone = true;
        current = 3 - current;
      }
    }
    script += lines;
    if (winner) break;
    // The panel after the turn: the wheels hold exactly the play.pieces won, and
    // the player to roll is named in yellow.
    for (int p = 1; p <= 2; ++p) {
      for (int c = 1; c <= 5; ++c) {
        EXPECT_EQ(wheelShows(panel, p, c), owned[p].count(c) == 1)
            << "turn " << turn << " player " << p << " colour " << c;
      }
    }
    EXPECT_TRUE(nameHighlighted(panel, current)) << "turn " << turn;
    EXPECT_FALSE(nameHighlighted(panel, 3 - current)) << "turn " << turn;
  }
  ASSERT_EQ(winner, 1) << "after " << runs_ << " runs";
  EXPECT_TRUE(firstWrongDone && secondRightDone && secondWrongDone);
  EXPECT_GE(rights, 6);
  EXPECT_GE(wrongs, 2);

  // The win question, No to playing again, Yes to quitting, then Quit and the
  // closing prompt.
  const double end = t + kTurnLength;
  script += at(end, "shot won.png") + at(end + 0.5, "press N") + at(end + 1.5, "shot quit.png") +
            at(end + 2.0, "press Y") + at(end + 3.0, "shot menu.png") + at(end + 3.5, "press Q") +
            at(end + 4.5, "press Space");
  const RunResult r = play(script, end + 20);
  ASSERT_TRUE(r.ok()) << vpc::testkit::describe(r);
  const Image won = r.shot("won.png"), quit = r.shot("quit.png"), menu = r.shot("menu.png");
  // Both questions come in the light blue Yes/No window over the panel.
  EXPECT_EQ(won.at(140, 225), ega(9));
  EXPECT_EQ(quit.at(140, 225), ega(9));
  EXPECT_GT(won.count(ega(0), 128, 235, 488, 315) - quit.count(ega(0), 128, 235, 488, 315), 0)
      << "the two questions have different texts";
  EXPECT_EQ(menu.at(320, 240), ega(azmel_e2e::kMenuColour));
  EXPECT_FALSE(dir_.exists("azmel.ini"));
  std::cout << "[ info ] " << runs_ << " runs, " << rights << " right, " << wrongs << " wrong, "
            << blanks << " blank\n";
}

}  // namespace
