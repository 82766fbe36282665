/*
 * Puts a question on the panel, takes the answer from keyboard or mouse, judges it and keeps the
 * pieces each player has won. askQuestion runs the sequence: header, question text, one of the two
 * ask functions, then resultReport for the wording of the result box. Both ask functions go
 * through readChoice, which waits until a judge function accepts the input. Drawing is relative to
 * the current viewport but pointer positions are screen coordinates, so the judges subtract 100
 * from x. The question itself is shared through questions.current and the pieces through
 * play.pieces, indexed from 1.
 */
#include "answers.h"

#include <algorithm>

#include "bgi/graphics.h"
#include "buttons.h"
#include "dialogs.h"
#include "game_state.h"
#include "pointer.h"
#include "questions.h"
#include "random_numbers.h"

namespace azmel {

namespace {

constexpr std::size_t kJoinedCapacity = 90;
constexpr std::size_t kLineCapacity = 48;
constexpr std::size_t kSplitLimit = 47;  // the split space lies within the first 47 characters

// Both ends belong to the band and the bands meet without a gap: a click at screen x 195 is answer
// 1, at 196 answer 2.
struct ChoiceBand {
  int first, last;  // on screen x - 100
  int choice;
};
const ChoiceBand kMultipleChoiceBands[] = {
    {35, 95, 1}, {96, 170, 2}, {171, 250, 3}, {251, 320, 4}, {321, 390, kChoiceQuit},
};

}  // namespace

void clearPieces() {
  for (auto& player : play.pieces) {
    for (bool& owned : player) owned = false;
  }
}

// The piece goes to whoever is the current player at the time of the call, so call it before the
// turn passes on. Winning a colour again changes nothing.
void awardPiece(int colour) {
  if (play.currentPlayer >= 1 && play.currentPlayer <= kMaxPlayers && colour >= 1 && colour <= 5) {
    play.pieces[play.currentPlayer][colour] = true;
  }
}

bool holdsAllPieces(int player) {
  if (player < 1 || player > kMaxPlayers) return false;
  for (int c = 1; c <= 5; ++c) {
    if (!play.pieces[player][c]) return false;
  }
  return true;
}

void splitQuestionText(const std::string& lead, const std::string& tail, std::string* line1,
                       std::string* line2) {
  std::string text = lead + " " + tail;
  if (text.size() > kJoinedCapacity) text.resize(kJoinedCapacity);
  if (text.size() < kLineCapacity) {
    *line1 = text;
    line2->clear();
    return;
  }
  const std::size_t space = text.rfind(' ', kSplitLimit - 1);
  // Without a space to split at, the line is cut where the space could have been.
  const std::size_t cut = space == std::string::npos ? kSplitLimit : space + 1;
  *line1 = text.substr(0, std::min(cut, kLineCapacity));
  *line2 = text.substr(cut, kLineCapacity);
}

// code is a key's character, or -1 for a click; the coordinates count only for a click. A click at
// x 300, y 350 gives 200 after the offset, which lies in 171 to 250: answer 3.
int multipleChoiceFor(int code, int x, int y) {
  if (code >= '1' && code <= '4') return code - '0';
  if (code == 'q' || code == 'Q') return kChoiceQuit;
  if (code != -1 || x < 136 || x > 499 || y < 336 || y > 369) return 0;
  for (const ChoiceBand& b : kMultipleChoiceBands) {
    if (x - 100 >= b.first && x - 100 <= b.last) return b.choice;
  }
  return 0;  // the strip right of Quit that no button covers
}

int trueFalseChoiceFor(int code, int x, int y) {
  if (code == 't' || code == 'T') return kChoiceTrue;
  if (code == 'f' || code == 'F') return kChoiceFalse;
  if (code == 'q' || code == 'Q') return kChoiceQuit;
  if (code != -1 || x < 197 || x > 419 || y < 336 || y > 369) return 0;
  const int dx = x - 100;
  if (dx >= 96 && dx <= 170) return kChoiceTrue;
  if (dx >= 171 && dx <= 250) return kChoiceFalse;
  // The bounds above leave dx between 97 and 319, so what remains here is 251 to 319, the Quit
  // button. Wider bounds would make the added strip quit the question too.
  return kChoiceQuit;
}

// Call it while questions.current still holds the question just asked: the wrong cases read the
// right answer from it. Multiple choice names the slot number, while a True given to a false
// statement is told the answer's text.
ResultReport resultReport(AnswerResult result, bool trueFalse, int choice) {
  switch (result) {
    case AnswerResult::right:
      return {true, true, "Correct", ""};
    case AnswerResult::quit:
      return {false, false, "", ""};
    case AnswerResult::wrong:
      break;
  }
  const Question& q = questions.current;
  if (!trueFalse) return {true, false, "Incorrect the answer is", std::to_string(q.correctSlot)};
  if (choice == kChoiceTrue)
    return {true, false, "Incorrect the answer is", q.answers[q.correctSlot]};
  return {true, false, "Sorry, that was True", ""};
}

namespace {

// Entry 0 is filler, as colours count from 1. drawQuestionHeader indexes this table unchecked and
// relies on askQuestion to bring the colour into 1 to 5.
constexpr int kHeaderColours[6] = {0,           bgi::kLightRed, bgi::kLightBlue, bgi::kYellow,
                                   bgi::kGreen, bgi::kMagenta};
constexpr int kPieceColours[6] = {
    0, bgi::kLightRed, bgi::kLightBlue, bgi::kYellow, bgi::kLightGreen, bgi::kLightMagenta};
constexpr int kPlayerColours[5] = {0, bgi::kRed, bgi::kBlue, bgi::kGreen, bgi::kMagenta};

// The judge functions have click bands of their own and do not read these tables, so a button that
// moves needs its band changed as well.
struct AnswerButton {
  int x;
  const char* caption;
  int choice;
};
const AnswerButton kMultipleChoiceButtons[] = {
    {35, "1", 1}, {110, "2", 2}, {185, "3", 3}, {260, "4", 4}, {335, "Quit", kChoiceQuit},
};
const AnswerButton kTrueFalseButtons[] = {
    {110, "True", kChoiceTrue},
    {185, "False", kChoiceFalse},
    {260, "Quit", kChoiceQuit},
};
// In the panel viewport, whose top is screen y 140, this is screen y 340, within the 336 to 369
// that the judges accept.
constexpr int kAnswerButtonY = 200;

// The second copy, one pixel to the right, thickens the strokes. Colour, font and justification
// are whatever the caller has set.
void boldText(int x, int y, const std::string& text) {
  bgi::out_text_xy(x, y, text.c_str());
  bgi::out_text_xy(x + 1, y, text.c_str());
}

void drawQuestionHeader(int colour, int category) {
  bgi::clear_viewport();
  bgi::set_color(bgi::kYellow);
  bgi::rectangle(1, 1, 454, 255);
  bgi::set_fill_style(bgi::kSolidFill, kHeaderColours[colour]);
  bgi::bar(2, 2, 453, 254);
  bgi::set_fill_style(bgi::kSolidFill, bgi::kWhite);
  bgi::bar(5, 30, 450, 250);
  bgi::set_color(bgi::kBlack);
  bgi::set_text_style(bgi::kSmallFont, bgi::kHorizDir, 6);
  bgi::set_user_char_size(7, 5, 2, 1);
  bgi::set_text_justify(bgi::kRightText, bgi::kTopText);
  bgi::out_text_xy(430, 4, settings.playerNames[play.currentPlayer].c_str());
  bgi::out_text_xy(430, 3, settings.playerNames[play.currentPlayer].c_str());
  bgi::set_text_justify(bgi::kLeftText, bgi::kTopText);
  bgi::out_text_xy(20, 4, questions.categoryNames[category].c_str());
  bgi::out_text_xy(20, 3, questions.categoryNames[category].c_str());
}

void drawQuestionText() {
  bgi::set_color(bgi::kBlack);
  bgi::set_text_justify(bgi::kLeftText, bgi::kTopText);
  bgi::set_text_style(bgi::kSmallFont, bgi::kHorizDir, 6);
  bgi::set_user_char_size(3, 2, 2, 1);
  std::string line1, line2;
  splitQuestionText(questions.current.questionLead, questions.current.questionTail, &line1, &line2);
  boldText(20, 30, line1);
  boldText(20, 55, line2);
}

void drawClickHint() {
  bgi::set_color(bgi::kGreen);
  bgi::set_text_justify(bgi::kLeftText, bgi::kTopText);
  bgi::set_user_char_size(1, 1, 1, 1);
  bgi::out_text_xy(100, 232, "Click a box with the left mouse button");
}

template <std::size_t N>
int readChoice(const AnswerButton (&buttons)[N], int (*judge)(int, int, int)) {
  for (const AnswerButton& b : buttons) drawButton(b.x, kAnswerButtonY, b.caption);
  drawClickHint();
  pointer->showPointer();
  int choice = 0;
  // Input the judge does not take gives 0 and the wait starts over, so the loop ends only with the
  // choice of a real button.
  while (choice == 0) {
    const int code = pointer->waitInput(leftButton);
    int x = 0, y = 0;
    pointer->readPointerPosition(x, y);
    choice = judge(code, x, y);
  }
  // The pointer goes before the chosen button is redrawn as pressed, so that the drawing does not
  // run into the pointer's image.
  pointer->hidePointer();
  for (const AnswerButton& b : buttons) {
    if (b.choice == choice) pressButton(b.x, kAnswerButtonY, b.caption);
  }
  return choice;
}

AnswerResult askMultipleChoice() {
  static const char* const kNumbers[5] = {"", "1.", "2.", "3.", "4."};
  for (int n = 1; n <= 4; ++n) {
    const int y = 85 + 25 * (n - 1);
    boldText(20, y, kNumbers[n]);
    boldText(45, y, questions.current.answers[n]);
  }
  const int choice = readChoice(kMultipleChoiceButtons, multipleChoiceFor);
  if (choice == kChoiceQuit) return AnswerResult::quit;
  return choice == questions.current.correctSlot ? AnswerResult::right : AnswerResult::wrong;
}

AnswerResult askTrueFalse(int* choiceOut) {
  const bool statementTrue = randomBelow(2) == 1;
  int slot = questions.current.correctSlot;
  if (!statementTrue) {
    // Draws again until the slot is a wrong one. Three of the four slots qualify, so this takes
    // few rounds.
    do {
      slot = 1 + randomBelow(4);
    } while (slot == questions.current.correctSlot);
  }
  boldText(85, 135, questions.current.answers[slot]);
  bgi::out_text_xy(60, 110, "Answer:");
  bgi::out_text_xy(60, 111, "Answer:");
  const int choice = readChoice(kTrueFalseButtons, trueFalseChoiceFor);
  *choiceOut = choice;
  // Quit has to leave before the comparison below, which would treat it as an answer of False.
  if (choice == kChoiceQuit) return AnswerResult::quit;
  // The player is right when the verdict matches the draw, so False on a wrong answer scores just
  // as True on the right one does.
  return (choice == kChoiceTrue) == statementTrue ? AnswerResult::right : AnswerResult::wrong;
}

}  // namespace

AnswerResult askQuestion(int category, int colour) {
  if (colour < 1 || colour > 5) colour = 1;
  if (category < 1 || category > kCategoryCount) category = 1;
  const int type = pickQuestionType(category);
  drawQuestionHeader(colour, category);
  // A table that passed the start-up check always gives a question.
  if (!generateQuestion(type)) return AnswerResult::quit;
  drawQuestionText();
  // The ask functions write the answers without setting a colour, so they appear in this one.
  bgi::set_color(bgi::kBlue);
  // Stays 0 in multiple choice, where resultReport does not look at it.
  int choice = 0;
  const AnswerResult result = settings.trueFalseMode ? askTrueFalse(&choice) : askMultipleChoice();
  const ResultReport report = resultReport(result, settings.trueFalseMode, choice);
  if (report.shown)
    showResult(report.good, report.first.c_str(), report.second.c_str(), settings.soundEffectsOn);
  return result;
}

void drawPieceWheels() {
  static const int kNameX[5] = {0, 320, 320, 400, 400};
  static const int kNameY[5] = {0, 0, 70, 0, 70};
  bgi::set_text_justify(bgi::kCenterText, bgi::kTopText);
  bgi::set_user_char_size(1, 1, 1, 1);
  bgi::set_color(bgi::kWhite);
  for (int p = 1; p <= settings.playerCount && p <= kMaxPlayers; ++p) {
    bgi::out_text_xy(kNameX[p], kNameY[p], settings.playerNames[p].c_str());
  }
  // Writes the current player's name again in yellow over the white one, at the same spot.
  if (play.currentPlayer >= 1 && play.currentPlayer <= kMaxPlayers) {
    bgi::set_color(bgi::kYellow);
    bgi::out_text_xy(kNameX[play.currentPlayer], kNameY[play.currentPlayer],
                     settings.playerNames[play.currentPlayer].c_str());
  }
  for (int p = 1; p <= settings.playerCount && p <= kMaxPlayers; ++p) {
    const int cx = kNameX[p], cy = kNameY[p] + 40;
    bgi::set_color(kPlayerColours[p]);
    bgi::circle(cx, cy, 25);
    bgi::set_fill_style(bgi::kCloseDotFill, kPlayerColours[p]);
    // The whole wheel is filled with the dotted pattern first, then the pieces held are painted
    // over it. Colour c takes the slice from 72 * (c - 1) to 72 * c degrees, so colour 3 covers
    // 144 to 216.
    for (int slice = 0; slice < 5; ++slice)
      bgi::pie_slice(cx, cy, 72 * slice, 72 * (slice + 1), 25);
    for (int c = 1; c <= 5; ++c) {
      if (!play.pieces[p][c]) continue;
      bgi::set_fill_style(bgi::kSolidFill, kPieceColours[c]);
      bgi::pie_slice(cx, cy, 72 * (c - 1), 72 * c, 25);
    }
  }
}

}  // namespace azmel
