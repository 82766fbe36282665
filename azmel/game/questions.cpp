/*
 * Builds four-choice questions from the award table. A category leads to a question type, the type
 * selects a template, and the template names the record fields that fill the two question lines
 * and the answer. generateQuestionFor writes the texts into questions.current, collects every
 * answer that would be right, and draws answer sets until the three wrong ones are distinct and
 * really wrong. If the random draws run out, it walks the records in order instead. Types are
 * numbered from 1 in category order, and the record ranges and shared-award ranges rely on that
 * numbering.
 */
#include "questions.h"

#include <algorithm>
#include <cstring>

#include "random_numbers.h"

namespace azmel {

QuestionState questions;

namespace {

// The order is tied to kTemplates: pickQuestionType computes a category's types from its number,
// so moving a name means moving its templates.
const char* const kCategoryNameTable[kCategoryCount + 1] = {
    "",           "Best Picture",       "Best Director",    "Best Actress",
    "Best Actor", "Supporting Actress", "Supporting Actor", "Best Song",
};

using Field = std::string AwardRecord::*;

// One part of a question: before + field + after (field may be absent).
struct TextPart {
  const char* before;
  // Names a column of AwardRecord rather than a value, so one template serves all records. Null
  // means the part is fixed text.
  Field field;
  const char* after;
};

// The lead and tail are the question's two lines. Type 3 puts the director in the lead and the
// film in the tail, and its answer is the year.
struct QuestionTemplate {
  TextPart lead;
  TextPart tail;
  Field answer;
};

constexpr Field kNone = nullptr;
using R = AwardRecord;

// Types 1..26; slot 0 unused.
const QuestionTemplate kTemplates[kQuestionTypeCount + 1] = {
    {{"", kNone, ""}, {"", kNone, ""}, kNone},
    // Best Picture
    {{"What year did ", &R::picture, ""}, {"win Best Picture?", kNone, ""}, &R::year},
    {{"What was the best picture in ", &R::year, "?"}, {"", kNone, ""}, &R::picture},
    // Best Director
    {{"What year did ", &R::director, " win an Azmel"},
     {"for directing ", &R::directorFilm, "?"},
     &R::year},
    {{"What movie did ", &R::director, " direct to"},
     {"win Best Director in ", &R::year, "?"},
     &R::directorFilm},
    {{"Who won Best Director for their work in", kNone, ""},
     {"", &R::directorFilm, "?"},
     &R::director},
    {{"Who won Best Director in ", &R::year, "?"}, {"", kNone, ""}, &R::director},
    // Best Actress
    {{"What year did ", &R::actress, " win an Azmel"},
     {"for her role in ", &R::actressFilm, "?"},
     &R::year},
    {{"What movie did ", &R::actress, " star in to"},
     {"win Best Actress in ", &R::year, "?"},
     &R::actressFilm},
    {{"Who won Best Actress for her work in", kNone, ""}, {"", &R::actressFilm, "?"}, &R::actress},
    {{"Who won Best Actress in ", &R::year, "?"}, {"", kNone, ""}, &R::actress},
    // Best Actor
    {{"What year did ", &R::actor, " win an Azmel"},
     {"for his role in ", &R::actorFilm, "?"},
     &R::year},
    {{"What movie did ", &R::actor, " star in to"},
     {"win Best Actor in ", &R::year, "?"},
     &R::actorFilm},
    {{"Who won Best Actor for his work in", kNone, ""}, {"", &R::actorFilm, "?"}, &R::actor},
    {{"Who won Best Actor in ", &R::year, "?"}, {"", kNone, ""}, &R::actor},
    // Supporting Actress
    {{"What year did ", &R::supportingActress, " win an Azmel"},
     {"for her role in ", &R::supportingActressFilm, "?"},
     &R::year},
    {{"What movie did ", &R::supportingActress, " win"},
     {"Supporting Actress for? (", &R::year, ")"},
     &R::supportingActressFilm},
    {{"Who won Best Supporting Actress for her work in", kNone, ""},
     {"", &R::supportingActressFilm, "?"},
     &R::supportingActress},
    {{"Who won Best Supporting Actress in ", &R::year, "?"},
     {"", kNone, ""},
     &R::supportingActress},
    // Supporting Actor
    {{"What year did ", &R::supportingActor, " win an Azmel"},
     {"for his role in ", &R::supportingActorFilm, "?"},
     &R::year},
    {{"What movie did ", &R::supportingActor, " win"},
     {"Supporting Actor for? (", &R::year, ")"},
     &R::supportingActorFilm},
    {{"Who won Best Supporting Work for his work in", kNone, ""},
     {"", &R::supportingActorFilm, "?"},
     &R::supportingActor},
    {{"Who won Best Supporting Actor in ", &R::year, "?"}, {"", kNone, ""}, &R::supportingActor},
    // Best Song
    {{"What was the Best Song in ", &R::year, "?"}, {"", kNone, ""}, &R::song},
    {{"What year did ", &R::song, ""}, {"win Best Song?", kNone, ""}, &R::year},
    {{"What movie is ", &R::song, " from?"}, {"", kNone, ""}, &R::songFilm},
    {{"What song from ", &R::songFilm, ""}, {"won Best Song?", kNone, ""}, &R::song},
};

// A random draw that repeats a text is redone; past this many draws the
// answers are picked in order instead, so a thin table cannot hang the game.
constexpr int kMaxAnswerDraws = 200;

// Turns a type outside 1..26 into 1, so kTemplates is never indexed out of range and its blank
// slot 0 is not used.
int validType(int type) {
  return type < 1 || type > kQuestionTypeCount ? 1 : type;
}

// Type 15 is the first of category 5, as 4 * 5 - 5 = 15; all later types are supporting awards or
// songs.
bool supportingOrSong(int type) {
  return validType(type) >= 15;
}

std::string build(const TextPart& part, const AwardRecord& record) {
  std::string text = part.before;
  if (part.field) text += record.*part.field;
  text += part.after;
  if (text.size() > kQuestionTextCapacity) text.resize(kQuestionTextCapacity);
  return text;
}

// Cut to the same length as the texts in rightAnswers; otherwise a long right answer would not be
// found in that set.
std::string answerText(int type, int record) {
  std::string text = answerField(type, record);
  if (text.size() > kAnswerCapacity) text.resize(kAnswerCapacity);
  return text;
}

// Four different texts, and no wrong one that is also right.
bool answersUsable(const Question& q, const std::set<std::string>& right) {
  // The correct slot is exempt from the first test because its own text is in the set, but it
  // still takes part in the test for repeats.
  for (int a = 1; a <= 4; ++a) {
    if (a != q.correctSlot && right.count(q.answers[a]) != 0) return false;
    for (int b = a + 1; b <= 4; ++b) {
      if (q.answers[a] == q.answers[b]) return false;
    }
  }
  return true;
}

// The award of director, actress and actor types can be shared: a record then
// holds a second winner beside the first.
struct SharedAward {
  int firstType, lastType;
  Field winner, film, tie, tieFilm;
};
const SharedAward kSharedAwards[] = {
    {3, 6, &R::director, &R::directorFilm, &R::directorTie, &R::directorTieFilm},
    {7, 10, &R::actress, &R::actressFilm, &R::actressTie, &R::actressTieFilm},
    {11, 14, &R::actor, &R::actorFilm, &R::actorTie, &R::actorTieFilm},
};

// Null for Best Picture, the supporting awards and songs, which have no second winner here.
const SharedAward* sharedAward(int type) {
  for (const SharedAward& s : kSharedAwards) {
    if (type >= s.firstType && type <= s.lastType) return &s;
  }
  return nullptr;
}

// A field of the record as its first winner (second false) or its second
// winner of a shared award would be asked about.
const std::string& winnerField(const AwardRecord& r, Field f, const SharedAward* shared,
                               bool second) {
  // second may be true only with a non-null shared. Fields other than the winner and film, such as
  // the year, are the same for both winners.
  if (second && f == shared->winner) return r.*shared->tie;
  if (second && f == shared->film) return r.*shared->tieFilm;
  return r.*f;
}

// Whether two field values give the same text in the part, after the cut at
// the question's capacity.
bool sameShownText(const TextPart& part, const std::string& a, const std::string& b) {
  if (!part.field || a == b) return true;
  const std::size_t before = std::strlen(part.before), after = std::strlen(part.after);
  // The fixed text already fills the line, so the field is not shown at all and cannot tell two
  // records apart.
  if (before >= kQuestionTextCapacity) return true;
  const std::size_t room = kQuestionTextCapacity - before;
  // Nothing is cut when even the longer value fits, so different values stay different. With a
  // capacity of 40, "What year did " takes 14 and leaves room for 26.
  if (std::max(a.size(), b.size()) + after <= room) return false;
  return (a + part.after).substr(0, room) == (b + part.after).substr(0, room);
}

// The answers in record order from a random start: used only when the random
// draws keep repeating a text.
bool fillAnswersInOrder(int type, int record, const std::set<std::string>& right) {
  Question& q = questions.current;
  const int first = firstQuestionRecord(type);
  const int span = lastAnswerRecord(type) - first + 1;
  const int start = randomBelow(span);
  q.answers[q.correctSlot] = answerText(type, record);
  // Carried over from slot to slot, so each record is looked at once at most. A record refused for
  // one slot would be refused for the later ones too.
  int i = 0;
  for (int slot = 1; slot <= 4; ++slot) {
    if (slot == q.correctSlot) continue;
    bool filled = false;
    for (; i < span && !filled; ++i) {
      // Wraps round within the range: with first 11, span 55, start 50 and i 7, 57 % 55 = 2 gives
      // record 13.
      const int n = first + (start + i) % span;
      const std::string text = answerText(type, n);
      if (n == record || right.count(text) != 0) continue;
      bool repeated = false;
      for (int s = 1; s <= 4; ++s) {
        // Slots after this one still hold texts of the last random draw, so only the filled slots
        // and the correct one are compared.
        if ((s < slot || s == q.correctSlot) && q.answers[s] == text) repeated = true;
      }
      if (!repeated) {
        q.answers[slot] = text;
        filled = true;
      }
    }
    if (!filled) return false;
  }
  return true;
}

}  // namespace

void fillCategoryNames() {
  for (int c = 0; c <= kCategoryCount; ++c) questions.categoryNames[c] = kCategoryNameTable[c];
}

// Category 1 has two types and the others four: category 2 gives 3..6 and category 7 gives 23..26.
// A category out of range is treated as Best Picture.
int pickQuestionType(int category) {
  if (category <= 1 || category > kCategoryCount) return 1 + randomBelow(2);
  return 4 * category - 5 + randomBelow(4);
}

int firstQuestionRecord(int type) {
  return supportingOrSong(type) ? 11 : 1;
}
// For supporting awards and songs, a table of at most kRecordCount records is asked about up to
// 66, while lastAnswerRecord stops wrong answers at 65. A larger table is used to its end.
int lastQuestionRecord(int type, int records) {
  if (!supportingOrSong(type)) return records;
  return records > kRecordCount ? records : 66;
}
int lastAnswerRecord(int type, int records) {
  if (!supportingOrSong(type)) return records;
  return records > kRecordCount ? records : 65;
}

const std::string& answerField(int type, int record, const AwardRecord* table) {
  return table[record].*kTemplates[validType(type)].answer;
}

// Collects the answer of each record whose question would read the same on screen as the asked
// one. For type 10, "Who won Best Actress in" a year with a tie, both winners are in the set, so
// neither can turn up as a wrong choice.
std::set<std::string> rightAnswers(int type, int record, const AwardRecord* table, int records) {
  type = validType(type);
  const QuestionTemplate& t = kTemplates[type];
  const SharedAward* shared = sharedAward(type);
  const AwardRecord& asked = table[record];
  std::set<std::string> right;
  auto add = [&](const AwardRecord& r, bool second) {
    const TextPart* parts[] = {&t.lead, &t.tail};
    for (const TextPart* part : parts) {
      if (part->field &&
          !sameShownText(*part, winnerField(r, part->field, shared, second), asked.*part->field)) {
        return;
      }
    }
    std::string text = winnerField(r, t.answer, shared, second);
    if (text.size() > kAnswerCapacity) text.resize(kAnswerCapacity);
    right.insert(std::move(text));
  };
  // The asked record matches itself, so the set holds at least its own answer.
  add(asked, false);
  for (int n = 1; n <= records; ++n) {
    add(table[n], false);
    if (shared && present(table[n].*shared->tie)) add(table[n], true);
  }
  return right;
}

// Draws four different records, none of them the asked one, so the range must hold at least five.
// Different records can still share a text, which is why generateQuestionFor checks each set with
// answersUsable.
void drawAnswerSet(int type, int record) {
  type = validType(type);
  Question& q = questions.current;
  reseedFromTimeOfDay();
  q.correctSlot = 1 + randomBelow(4);
  const int first = firstQuestionRecord(type);
  const int span = lastAnswerRecord(type) - first + 1;
  int drawn[5] = {};
  for (int i = 1; i <= 4; ++i) {
    bool repeated;
    do {
      drawn[i] = first + randomBelow(span);
      repeated = drawn[i] == record;
      for (int j = 1; j < i; ++j) repeated = repeated || drawn[j] == drawn[i];
    } while (repeated);
  }
  for (int i = 1; i <= 4; ++i) q.answers[i] = answerText(type, drawn[i]);
  // Replaces the text drawn for this slot, leaving three wrong answers.
  q.answers[q.correctSlot] = answerText(type, record);
}

// A record outside the type's range is replaced by the first one in it. False means that three
// usable wrong answers could not be found; the question's own text is already written by then.
bool generateQuestionFor(int type, int record) {
  type = validType(type);
  if (record < firstQuestionRecord(type) || record > lastQuestionRecord(type)) {
    record = firstQuestionRecord(type);
  }
  Question& q = questions.current;
  q.record = record;
  q.questionLead = build(kTemplates[type].lead, awards.records[record]);
  q.questionTail = build(kTemplates[type].tail, awards.records[record]);
  // Computed once, because the question stays the same through all the draws.
  const std::set<std::string> right = rightAnswers(type, record);
  for (int attempt = 0; attempt < kMaxAnswerDraws; ++attempt) {
    drawAnswerSet(type, record);
    if (answersUsable(q, right)) return true;
  }
  return fillAnswersInOrder(type, record, right);
}

bool generateQuestion(int type) {
  type = validType(type);
  const int first = firstQuestionRecord(type);
  return generateQuestionFor(type, first + randomBelow(lastQuestionRecord(type) - first + 1));
}

}  // namespace azmel
