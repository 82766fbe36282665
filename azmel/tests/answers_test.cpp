/*
 * Checks the path of one question from its text to its reward: splitting it over two panel lines,
 * turning a key or click into a choice, wording the result box and handing out pieces. Most cases
 * sit in tables that pair an input with its exact expected output. The last two tests work through
 * the shared questions and play globals, so they set the parts they depend on first.
 */
#include "answers.h"

#include <gtest/gtest.h>

#include "game_state.h"
#include "questions.h"

using namespace azmel;

namespace {

TEST(QuestionText, SplitsForThePanelLines) {
  struct Case {
    std::string lead, tail, line1, line2;
  };
  // With the joining space these give 46 + 1 + 13 = 60 characters, which puts the space exactly at
  // the 47th place.
  const std::string a46(46, 'a'), b12(12, 'b');
  const Case cases[] = {
      // One-part question of 30 characters: one line, the joining space kept.
      {std::string(30, 'x'), "", std::string(30, 'x') + " ", ""},
      // 47 characters still fit on one line.
      {std::string(20, 'x'), std::string(26, 'y'),
       std::string(20, 'x') + " " + std::string(26, 'y'), ""},
      // 60 characters with the 47th a space: 47 and 13.
      {a46, b12 + "c", a46 + " ", b12 + "c"},
      // The last space within the first 47 characters wins over an earlier one.
      {"What year did Rebecca", "win Best Picture? and more words to pass forty-eight",
       "What year did Rebecca win Best Picture? and ", "more words to pass forty-eight"},
  };
  for (const Case& c : cases) {
    std::string line1, line2;
    splitQuestionText(c.lead, c.tail, &line1, &line2);
    EXPECT_EQ(line1, c.line1) << c.lead;
    EXPECT_EQ(line2, c.line2) << c.lead;
  }
}

TEST(QuestionText, CutsAtNinetyAndFortyEight) {
  std::string line1, line2;
  // 50 + " " + 50 = 101, cut to 90; the space at 51 is past 47, so the one at 5 splits.
  splitQuestionText("abcd " + std::string(45, 'x'), std::string(50, 'y'), &line1, &line2);
  EXPECT_EQ(line1, "abcd ");
  // After the first 5 characters 85 of the 90 are left, and the second line keeps 48 of them: 45
  // x, the space and 2 y.
  EXPECT_EQ(line2, (std::string(45, 'x') + " " + std::string(50, 'y')).substr(0, 48));
  // No space at all: a defined cut at 47.
  splitQuestionText(std::string(70, 'z'), "", &line1, &line2);
  EXPECT_EQ(line1, std::string(47, 'z'));
  // The joining space is added even for an empty tail: 70 + 1 = 71 characters, so 24 follow the
  // cut, the last of them the space.
  EXPECT_EQ(line2, std::string(23, 'z') + " ");
}

TEST(AnswerInput, MultipleChoiceKeysAndClickBands) {
  struct Case {
    // A code of -1 stands for a click at x, y. With a real key the point must not count: '5' at
    // 200,350 gives 0, though a click there is choice 2.
    int code, x, y, choice;
  };
  const Case cases[] = {
      {'1', 0, 0, 1},
      {'4', 600, 10, 4},
      {'q', 0, 0, kChoiceQuit},
      {'Q', 0, 0, kChoiceQuit},
      {'5', 200, 350, 0},
      {'a', 200, 350, 0},
      {-1, 136, 336, 1},
      {-1, 195, 369, 1},
      {-1, 196, 350, 2},
      {-1, 270, 350, 2},
      {-1, 271, 350, 3},
      {-1, 350, 350, 3},
      {-1, 351, 350, 4},
      {-1, 420, 350, 4},
      {-1, 421, 350, kChoiceQuit},
      {-1, 490, 350, kChoiceQuit},
      {-1, 495, 350, 0},  // no button covers it
      {-1, 135, 350, 0},
      {-1, 300, 335, 0},
      {-1, 300, 370, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(multipleChoiceFor(c.code, c.x, c.y), c.choice) << c.code << " " << c.x << "," << c.y;
  }
}

TEST(AnswerInput, TrueFalseKeysAndClickBands) {
  struct Case {
    // The bands differ from the multiple-choice ones at the edges: x = 196 is choice 2 there but
    // nothing here, and 420 is choice 4 there but nothing here.
    int code, x, y, choice;
  };
  const Case cases[] = {
      {'t', 0, 0, kChoiceTrue},    {'T', 0, 0, kChoiceTrue},     {'f', 0, 0, kChoiceFalse},
      {'F', 0, 0, kChoiceFalse},   {'q', 0, 0, kChoiceQuit},     {'1', 250, 350, 0},
      {-1, 196, 350, 0},           {-1, 197, 350, kChoiceTrue},  {-1, 200, 350, kChoiceTrue},
      {-1, 270, 350, kChoiceTrue}, {-1, 271, 350, kChoiceFalse}, {-1, 350, 350, kChoiceFalse},
      {-1, 351, 350, kChoiceQuit}, {-1, 419, 369, kChoiceQuit},  {-1, 420, 350, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trueFalseChoiceFor(c.code, c.x, c.y), c.choice) << c.code << " " << c.x;
  }
}

TEST(AnswerResults, WhatTheResultBoxSays) {
  questions.current.correctSlot = 3;
  // Slot and text differ so that the cases can tell them apart: a wrong multiple choice names the
  // slot, "3", while a wrong True names the text, "Hamlet".
  questions.current.answers[3] = "Hamlet";
  struct Case {
    AnswerResult result;
    bool trueFalse;
    int choice;
    bool shown, good;
    const char* first;
    const char* second;
  };
  const Case cases[] = {
      {AnswerResult::right, false, 3, true, true, "Correct", ""},
      {AnswerResult::right, true, kChoiceFalse, true, true, "Correct", ""},
      {AnswerResult::wrong, false, 2, true, false, "Incorrect the answer is", "3"},
      {AnswerResult::wrong, true, kChoiceTrue, true, false, "Incorrect the answer is", "Hamlet"},
      {AnswerResult::wrong, true, kChoiceFalse, true, false, "Sorry, that was True", ""},
      {AnswerResult::quit, false, kChoiceQuit, false, false, "", ""},
      {AnswerResult::quit, true, kChoiceQuit, false, false, "", ""},
  };
  for (const Case& c : cases) {
    const ResultReport r = resultReport(c.result, c.trueFalse, c.choice);
    EXPECT_EQ(r.shown, c.shown);
    EXPECT_EQ(r.good, c.good);
    EXPECT_EQ(r.first, c.first);
    EXPECT_EQ(r.second, c.second);
  }
}

TEST(Pieces, AwardedToTheCurrentPlayerUntilAllFive) {
  clearPieces();
  // awardPiece takes only the category; the player who receives the piece comes from here.
  play.currentPlayer = 2;
  for (int c = 1; c <= 4; ++c) awardPiece(c);
  awardPiece(4);  // owning it already changes nothing
  EXPECT_FALSE(holdsAllPieces(2));
  awardPiece(5);
  EXPECT_TRUE(holdsAllPieces(2));
  EXPECT_FALSE(holdsAllPieces(1));
  EXPECT_FALSE(play.pieces[1][1]);
  clearPieces();
  EXPECT_FALSE(holdsAllPieces(2));
  EXPECT_FALSE(play.pieces[2][5]);
}

}  // namespace
