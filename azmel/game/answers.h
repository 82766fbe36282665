#pragma once
#include <string>

namespace azmel {

// The question screen, its judging, and the pieces the players hold.

enum class AnswerResult { right, wrong, quit };

void clearPieces();
void awardPiece(int colour);  // for play.currentPlayer
bool holdsAllPieces(int player);

// Shows a question of the category in the square's colour, reads and judges
// the answer, reports the result.
AnswerResult askQuestion(int category, int colour);
void drawPieceWheels();

// The joined question cut to 90 characters and split for the two lines of the
// question panel (each at most 48 characters).
void splitQuestionText(const std::string& lead, const std::string& tail, std::string* line1,
                       std::string* line2);

// Choices of the answer buttons: 1..4 an answer, 5 Quit (multiple choice);
// 1 True, 2 False, 5 Quit (true/false). 0 = input not taken.
inline constexpr int kChoiceQuit = 5;
inline constexpr int kChoiceTrue = 1;
inline constexpr int kChoiceFalse = 2;
int multipleChoiceFor(int code, int pointerX, int pointerY);
int trueFalseChoiceFor(int code, int pointerX, int pointerY);

// What the result box says.
struct ResultReport {
  bool shown;  // false for quit
  bool good;
  std::string first;
  std::string second;
};
// choice (kChoiceTrue or kChoiceFalse) matters only in true/false mode.
ResultReport resultReport(AnswerResult result, bool trueFalse, int choice);

}  // namespace azmel
