// The question screen: answers by key and click, the result box, quitting.
#include "game_screens_fixture.h"

using namespace azmel;

using namespace toolkit_test;
using game_test::GameScreenTest;

namespace {

class QuestionScreen : public GameScreenTest {
 protected:
  // Asks with a seed and input; the same seed asks the same question again.
  AnswerResult ask(uint64_t seed, std::initializer_list<Event> events, int category = 2) {
    seedRandom(seed);
    script(events);
    const AnswerResult r = askQuestion(category, 3);
    EXPECT_TRUE(fake().events.empty()) << "all input used";
    fake().events.clear();
    return r;
  }
};

TEST_F(QuestionScreen, MultipleChoiceRightWrongAndQuit) {
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    EXPECT_EQ(ask(seed, {key('q')}), AnswerResult::quit);  // no result box to close
    const int right = questions.current.correctSlot;
    const std::string lead = questions.current.questionLead;
    EXPECT_EQ(ask(seed, {key(static_cast<char>('0' + right)), key('o')}), AnswerResult::right);
    EXPECT_EQ(questions.current.questionLead, lead);
    const int wrong = right % 4 + 1;
    EXPECT_EQ(ask(seed, {key(static_cast<char>('0' + wrong)), key('O')}), AnswerResult::wrong);
    // The answer buttons by click: "1" at screen x 135..195 ... "4" at 351..420.
    const int clickX[5] = {0, 160, 230, 310, 380};
    EXPECT_EQ(ask(seed, {click(300, 300), click(clickX[right], 350), key('o')}),
              AnswerResult::right);
    EXPECT_EQ(ask(seed, {click(450, 350)}), AnswerResult::quit);
  }
}

TEST_F(QuestionScreen, TrueOrFalseExactlyOneIsRight) {
  settings.trueFalseMode = true;
  int trueStatements = 0;
  for (uint64_t seed = 10; seed < 30; ++seed) {
    const AnswerResult saidTrue = ask(seed, {key('t'), key('o')});
    const AnswerResult saidFalse = ask(seed, {key('F'), key('o')});
    EXPECT_NE(saidTrue, saidFalse) << seed;
    EXPECT_NE(saidTrue, AnswerResult::quit);
    trueStatements += saidTrue == AnswerResult::right;
    EXPECT_EQ(ask(seed, {key('Q')}), AnswerResult::quit);
  }
  // Both kinds of statement come up.
  EXPECT_GT(trueStatements, 0);
  EXPECT_LT(trueStatements, 20);
}

TEST_F(QuestionScreen, HeaderAndWheels) {
  seedRandom(8);
  script({key('q')});
  askQuestion(4, 4);
  // The strip in the square's header colour (green for colour 4), the
  // question area white.
  EXPECT_EQ(screenPixel(300, 150), bgi::kGreen);
  EXPECT_EQ(screenPixel(545, 300), bgi::kGreen);
  EXPECT_EQ(screenPixel(300, 380), bgi::kWhite);

  // Wheels: only owned colours are solid.
  clearPieces();
  play.pieces[1][1] = true;  // 0..72 degrees: up and right of the centre
  play.pieces[2][3] = true;  // 144..216: left of the centre
  bgi::clear_viewport();
  drawPieceWheels();
  EXPECT_EQ(bgi::get_pixel(320 + 15, 40 - 8), bgi::kLightRed);
  EXPECT_EQ(bgi::get_pixel(320 - 16, 110), bgi::kYellow);
  EXPECT_NE(bgi::get_pixel(320 - 16, 40), bgi::kYellow);
  EXPECT_NE(bgi::get_pixel(320 + 15, 110 - 8), bgi::kLightRed);
}

}  // namespace
