#pragma once
#include <cstddef>
#include <set>
#include <string>

#include "award_database.h"

namespace azmel {

// Questions made on the spot from the award table.

inline constexpr int kCategoryCount = 7;
inline constexpr int kCategoryNameCapacity = 20;
inline constexpr int kQuestionTypeCount = 26;
inline constexpr std::size_t kQuestionTextCapacity = 50;
inline constexpr std::size_t kAnswerCapacity = 40;

void fillCategoryNames();

struct Question {
  std::string questionLead;  // at most 50 characters
  std::string questionTail;  // at most 50 characters; empty for one-part questions
  std::string answers[5];    // slots 1..4; slot 0 unused
  int correctSlot = 1;       // 1..4
  int record = 1;            // the ceremony asked about
};

// The category names (1..7; slot 0 unused) and the question on the screen.
struct QuestionState {
  std::string categoryNames[kCategoryCount + 1];
  Question current;
};
extern QuestionState questions;

// Category 1 gives type 1 or 2; category c (2..7) gives 4c - 5 .. 4c - 2.
int pickQuestionType(int category);

// Fills questions.current for a question of the type (1..26) about a random
// record. Returns false only when the table cannot give four different
// answers for it (a table that checkAwardTable accepts always can).
bool generateQuestion(int questionType);

// Same, about the given record (for callers that must choose it themselves).
bool generateQuestionFor(int questionType, int recordNumber);

// The answers right for the question of the type about the record: its own,
// the second winner of a shared award, and the answer of every other record
// that gives the same question text (a film title that won twice). No wrong
// answer of a question is one of them.
std::set<std::string> rightAnswers(int questionType, int recordNumber,
                                   const AwardRecord* table = awards.records,
                                   int records = awards.count);

// One draw of the four answers for a question about the record: fills
// questions.current.answers and correctSlot. The answers may repeat a text or
// hold a second right answer; generateQuestion retries until they do not.
void drawAnswerSet(int questionType, int recordNumber);

// The record ranges of a type in a table of `records` records: questions are
// about firstQuestionRecord .. lastQuestionRecord, wrong answers come from
// firstQuestionRecord .. lastAnswerRecord. The supporting and song types start
// at 1938 (record 11); in the classic table of 68 they end at 1993 and 1992
// (records 66 and 65) as they always did, in a longer table at its last record.
int firstQuestionRecord(int questionType);
int lastQuestionRecord(int questionType, int records = awards.count);
int lastAnswerRecord(int questionType, int records = awards.count);

// The field that the answers of a type are taken from.
const std::string& answerField(int questionType, int recordNumber,
                               const AwardRecord* table = awards.records);

}  // namespace azmel
