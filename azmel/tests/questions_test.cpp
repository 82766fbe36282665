/*
 * Checks how questions are generated from the award table and how their four answers are drawn.
 * Most tests run on a numbered table whose texts name the record they came from, so recordOf can
 * trace an answer slot back to its record; three others load real tables, where winners repeat and
 * awards are shared. The generator leaves its result in the global questions.current and the next
 * draw overwrites it, so a test reads or copies what it needs before generating again. The tests
 * edit the shared awards table freely and rely on the fixture to refill it.
 */
#include "questions.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <vector>

#include "award_fixture.h"
#include "random_numbers.h"

using namespace azmel;

namespace {

// Gives the same time of day at each call, so draws made under it cannot differ because the clock
// moved. A test that installs it relies on TearDown to take it out again.
uint32_t frozenClock() {
  return 1000;
}

// Every field of record n holds its own text, so an answer names its record.
void fillNumberedTable(int records = kRecordCount) {
  // recordOf searches up to awards.count, so the count has to match the records filled here.
  // Records beyond it keep whatever an earlier, longer fill left in them.
  awards.count = records;
  for (int n = 1; n <= records; ++n) {
    AwardRecord& r = awards.records[n];
    const std::string k = std::to_string(n);
    // Starting from a fresh record clears the fields not set below, such as the films of tied
    // winners, which could otherwise survive from a loaded table.
    r = AwardRecord{};
    // Record 20 gets 1920 and record 255 gets 2155, so years identify their record just as the
    // other texts do.
    r.year = std::to_string(1900 + n);
    r.picture = "Pic" + k;
    r.director = "Dir" + k;
    r.directorFilm = "DirFilm" + k;
    r.actress = "Actress" + k;
    r.actressFilm = "ActressFilm" + k;
    r.actor = "Actor" + k;
    r.actorFilm = "ActorFilm" + k;
    r.supportingActress = "SupActress" + k;
    r.supportingActressFilm = "SupActressFilm" + k;
    r.supportingActor = "SupActor" + k;
    r.supportingActorFilm = "SupActorFilm" + k;
    r.song = "Song" + k;
    r.songFilm = "SongFilm" + k;
    // No numbered record has a second winner, so each of its awards has one right name and one
    // right film.
    r.actorTie = r.actressTie = r.directorTie = noEntryMark;
  }
}

// The record whose answer field holds this text.
int recordOf(int type, const std::string& text) {
  // The first match wins. That is exact on the numbered table, where no two records share a text
  // in the same field, but on a real table a repeated winner would be reported as the earliest
  // record.
  for (int n = 1; n <= awards.count; ++n) {
    if (answerField(type, n) == text) return n;
  }
  // Records count from 1, which leaves 0 free to mean no match. In the range test a 0 would become
  // the smallest member of its set and fail the check on the first element.
  return 0;
}

// Puts the shared globals into a known state around each test: the numbered table, the category
// names and the random seed before it, the clock source and the record count after it. Record
// contents are not restored afterwards, since the next SetUp writes them anew.
class Questions : public ::testing::Test {
 protected:
  void SetUp() override {
    fillNumberedTable();
    fillCategoryNames();
    seedRandom(12345);
  }
  void TearDown() override {
    setTimeOfDaySource(nullptr);
    awards.count = kRecordCount;
  }
};

// What a category's name promises: its questions ask about that award and are
// answered with its winners, their films or the year.
TEST_F(Questions, EveryCategoryAsksAboutTheAwardItNames) {
  using F = std::string AwardRecord::*;
  // Member pointers let one loop compare a question with whichever fields belong to the award. The
  // year is missing here because it can answer a question on any award and is checked separately.
  const std::map<std::string, std::vector<F>> awardFields = {
      {"Best Picture", {&AwardRecord::picture}},
      {"Best Director", {&AwardRecord::director, &AwardRecord::directorFilm}},
      {"Best Actress", {&AwardRecord::actress, &AwardRecord::actressFilm}},
      {"Best Actor", {&AwardRecord::actor, &AwardRecord::actorFilm}},
      {"Supporting Actress",
       {&AwardRecord::supportingActress, &AwardRecord::supportingActressFilm}},
      {"Supporting Actor", {&AwardRecord::supportingActor, &AwardRecord::supportingActorFilm}},
      {"Best Song", {&AwardRecord::song, &AwardRecord::songFilm}},
  };
  // The comparison ignores case because type 2 writes "best picture" in small letters while the
  // category is called "Best Picture". The cast to unsigned char is needed since tolower is
  // undefined for negative character values.
  auto lower = [](std::string t) {
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return t;
  };
  std::set<std::string> named;
  for (int c = 1; c <= kCategoryCount; ++c) {
    const std::string& name = questions.categoryNames[c];
    // This must stop the test for an unknown name, because awardFields.at(name) below would throw
    // on it.
    ASSERT_EQ(awardFields.count(name), 1u) << "category " << c << " is \"" << name << "\"";
    named.insert(name);
    // Record 20 lies inside the range of both the early types, which start at record 1, and the
    // late ones, which start at 11.
    const AwardRecord& r = awards.records[20];
    std::set<int> types;
    for (int draw = 0; draw < 200; ++draw) {
      const int type = pickQuestionType(c);
      types.insert(type);
      ASSERT_TRUE(generateQuestionFor(type, 20));
      const Question& q = questions.current;
      const std::string text = q.questionLead + " " + q.questionTail;
      const std::string& answer = q.answers[q.correctSlot];
      // The year is accepted for any award: type 1 and type 3 are both answered with 1920 for this
      // record.
      bool answerOfTheAward = answer == r.year;
      bool textAboutTheAward = lower(text).find(lower(name)) != std::string::npos;
      for (F f : awardFields.at(name)) {
        answerOfTheAward = answerOfTheAward || answer == r.*f;
        // A question may identify its award by a winner or film instead of by name. Type 25, "What
        // movie is Song20 from?", never says Best Song but passes because it contains Song20.
        textAboutTheAward = textAboutTheAward || text.find(r.*f) != std::string::npos;
      }
      EXPECT_TRUE(answerOfTheAward) << name << ", type " << type << ": " << answer;
      EXPECT_TRUE(textAboutTheAward) << name << ", type " << type << ": " << text;
    }
    // Category 1 has two types and the others have four, so 200 draws leave ample room for each
    // type to appear.
    EXPECT_EQ(types.size(), c == 1 ? 2u : 4u) << name << ": every type of the category comes up";
  }
  EXPECT_EQ(named.size(), static_cast<size_t>(kCategoryCount)) << "seven different awards";
}

// Pins the exact wording of the 26 types for record 20. The lead and the tail are separate texts,
// and the tail is empty where the whole question fits into the lead.
TEST_F(Questions, EveryTemplateAboutOneRecord) {
  struct Case {
    int type;
    const char* lead;
    const char* tail;
    const char* answer;
  };
  const Case cases[] = {
      {1, "What year did Pic20", "win Best Picture?", "1920"},
      {2, "What was the best picture in 1920?", "", "Pic20"},
      {3, "What year did Dir20 win an Azmel", "for directing DirFilm20?", "1920"},
      {4, "What movie did Dir20 direct to", "win Best Director in 1920?", "DirFilm20"},
      {5, "Who won Best Director for their work in", "DirFilm20?", "Dir20"},
      {6, "Who won Best Director in 1920?", "", "Dir20"},
      {7, "What year did Actress20 win an Azmel", "for her role in ActressFilm20?", "1920"},
      {8, "What movie did Actress20 star in to", "win Best Actress in 1920?", "ActressFilm20"},
      {9, "Who won Best Actress for her work in", "ActressFilm20?", "Actress20"},
      {10, "Who won Best Actress in 1920?", "", "Actress20"},
      {11, "What year did Actor20 win an Azmel", "for his role in ActorFilm20?", "1920"},
      {12, "What movie did Actor20 star in to", "win Best Actor in 1920?", "ActorFilm20"},
      {13, "Who won Best Actor for his work in", "ActorFilm20?", "Actor20"},
      {14, "Who won Best Actor in 1920?", "", "Actor20"},
      {15, "What year did SupActress20 win an Azmel", "for her role in SupActressFilm20?", "1920"},
      {16, "What movie did SupActress20 win", "Supporting Actress for? (1920)", "SupActressFilm20"},
      {17, "Who won Best Supporting Actress for her work in", "SupActressFilm20?", "SupActress20"},
      {18, "Who won Best Supporting Actress in 1920?", "", "SupActress20"},
      {19, "What year did SupActor20 win an Azmel", "for his role in SupActorFilm20?", "1920"},
      {20, "What movie did SupActor20 win", "Supporting Actor for? (1920)", "SupActorFilm20"},
      {21, "Who won Best Supporting Work for his work in", "SupActorFilm20?", "SupActor20"},
      {22, "Who won Best Supporting Actor in 1920?", "", "SupActor20"},
      {23, "What was the Best Song in 1920?", "", "Song20"},
      {24, "What year did Song20", "win Best Song?", "1920"},
      {25, "What movie is Song20 from?", "", "SongFilm20"},
      {26, "What song from SongFilm20", "won Best Song?", "Song20"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(generateQuestionFor(c.type, 20)) << c.type;
    const Question& q = questions.current;
    EXPECT_EQ(q.questionLead, c.lead) << c.type;
    EXPECT_EQ(q.questionTail, c.tail) << c.type;
    EXPECT_EQ(q.answers[q.correctSlot], c.answer) << c.type;
    for (int s = 1; s <= 4; ++s) {
      // The wrong answers are the same kind of text from other records.
      const int from = recordOf(c.type, q.answers[s]);
      // A 0 means the text is not in this type's answer field at all, for example a film offered
      // where a year is wanted.
      EXPECT_NE(from, 0) << c.type << " slot " << s;
      // Works in both directions: the right slot must come from record 20, and a wrong slot must
      // not. For type 1, "1920" leads back to record 20 and "1935" to record 35.
      EXPECT_EQ(from == 20, s == q.correctSlot) << c.type << " slot " << s;
    }
  }
}

TEST_F(Questions, TextsAreCutAtFifty) {
  awards.records[30].song = std::string(36, 'S');
  // "What movie is " has 14 characters, so a song of 36 fills the 50 exactly and the rest of the
  // question, " from?", is lost.
  ASSERT_TRUE(generateQuestionFor(25, 30));
  EXPECT_EQ(questions.current.questionLead, "What movie is " + std::string(36, 'S'));
  awards.records[30].songFilm = std::string(39, 'F');
  // "What song from " has 15 characters, which leaves room for 35 of the film's 39.
  ASSERT_TRUE(generateQuestionFor(26, 30));
  EXPECT_EQ(questions.current.questionLead.size(), kQuestionTextCapacity);
  EXPECT_EQ(questions.current.questionLead, "What song from " + std::string(35, 'F'));
}

// From category 2 on, category c owns the four types 4c-5 to 4c-2: category 2 has 3 to 6 and
// category 7 has 23 to 26. Category 1 is a special case, because the formula would start at -1 and
// it has just two types.
TEST_F(Questions, PickQuestionTypeCoversEachCategorysTypes) {
  for (int category = 1; category <= kCategoryCount; ++category) {
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) seen.insert(pickQuestionType(category));
    const std::set<int> expected =
        category == 1
            ? std::set<int>{1, 2}
            : std::set<int>{4 * category - 5, 4 * category - 4, 4 * category - 3, 4 * category - 2};
    EXPECT_EQ(seen, expected) << category;
  }
}

TEST_F(Questions, RecordRangesOfEachType) {
  // The classic table keeps its own ends for the supporting and song types; a
  // longer one asks and answers to its last record. Starts stay fixed.
  struct Case {
    // The asked record and the wrong answers have separate upper ends. With 68 records a late type
    // asks up to record 66 but takes its wrong answers from no further than 65.
    int records;
    int lastAsked, lastWrong;          // types 1 to 14
    int lateLastAsked, lateLastWrong;  // types 15 to 26
  };
  const Case cases[] = {{68, 68, 68, 66, 65}, {97, 97, 97, 97, 97}, {255, 255, 255, 255, 255}};
  for (const Case& c : cases) {
    fillNumberedTable(c.records);
    for (int type = 1; type <= kQuestionTypeCount; ++type) {
      const bool late = type >= 15;
      std::set<int> asked, wrong;
      // The number of draws grows with the table, 1408 for 68 records and 2530 for 255, because
      // the checks below need the very first and last record of each range to turn up.
      for (int i = 0; i < 6 * c.records + 1000; ++i) {
        ASSERT_TRUE(generateQuestion(type));
        const Question& q = questions.current;
        asked.insert(q.record);
        for (int s = 1; s <= 4; ++s) {
          if (s != q.correctSlot) wrong.insert(recordOf(type, q.answers[s]));
        }
        EXPECT_EQ(recordOf(type, q.answers[q.correctSlot]), q.record);
      }
      SCOPED_TRACE(std::to_string(c.records) + " records, type " + std::to_string(type));
      // The sets are ordered, so the first and last elements are the lowest and highest records
      // drawn.
      EXPECT_EQ(*asked.begin(), late ? 11 : 1);
      EXPECT_EQ(*asked.rbegin(), late ? c.lateLastAsked : c.lastAsked);
      EXPECT_EQ(*wrong.begin(), late ? 11 : 1);
      EXPECT_EQ(*wrong.rbegin(), late ? c.lateLastWrong : c.lastWrong);
    }
  }
}

TEST_F(Questions, TheFullTableNeverRepeatsAnAnswerNorAsksAboutAnAbsentAward) {
  ASSERT_EQ(loadAllTable(), 97);
  // The first record every type may ask about: the supporting and song types
  // start in 1938, after both awards began.
  struct Range {
    int firstType, lastType, firstRecord;
  };
  const Range ranges[] = {{1, 14, 1}, {15, 26, 11}};
  using F = std::string AwardRecord::*;
  // The fields behind types 15 to 26. A late question may touch a record only if these are all
  // filled in.
  const F lateFields[] = {&AwardRecord::supportingActress, &AwardRecord::supportingActressFilm,
                          &AwardRecord::supportingActor,   &AwardRecord::supportingActorFilm,
                          &AwardRecord::song,              &AwardRecord::songFilm};
  for (const Range& range : ranges) {
    for (int type = range.firstType; type <= range.lastType; ++type) {
      SCOPED_TRACE("type " + std::to_string(type));
      std::set<int> asked;
      for (int i = 0; i < 1200; ++i) {
        ASSERT_TRUE(generateQuestion(type));
        const Question& q = questions.current;
        asked.insert(q.record);
        // Slots run from 1 to 4, hence the offsets. The set drops duplicates, so a size below four
        // means that two slots showed the same text.
        const std::set<std::string> texts(q.answers + 1, q.answers + 5);
        EXPECT_EQ(texts.size(), 4u) << q.questionLead << " " << q.questionTail;
        for (const std::string& text : texts) {
          EXPECT_TRUE(!text.empty() && present(text)) << q.questionLead;
        }
        if (range.firstRecord > 1) {
          for (F f : lateFields) EXPECT_TRUE(present(awards.records[q.record].*f)) << q.record;
        }
      }
      EXPECT_EQ(*asked.begin(), range.firstRecord);
      EXPECT_EQ(*asked.rbegin(), 97);
    }
  }
}

TEST_F(Questions, AnswersNeverRepeatAMultipleWinner) {
  ASSERT_EQ(loadRealTable(), kRecordCount);
  // Record 13 (1940): John Ford, who won in four years.
  for (int i = 0; i < 3000; ++i) {
    // Type 6 answers with the director's name. If one of his other winning years supplied a wrong
    // answer, his name would stand in two slots and the set would shrink to three, so many draws
    // give that a chance to happen.
    ASSERT_TRUE(generateQuestionFor(6, 13));
    const Question& q = questions.current;
    EXPECT_EQ(q.answers[q.correctSlot], "John Ford");
    std::set<std::string> texts(q.answers + 1, q.answers + 5);
    EXPECT_EQ(texts.size(), 4u);
  }
}

// The question texts every winner of the type's award would be asked with,
// mapped to the answers that are right for them: a film title that won
// twice, a year whose award two people shared.
std::map<std::pair<std::string, std::string>, std::set<std::string>> rightAnswersByQuestion(
    int type) {
  using F = std::string AwardRecord::*;
  // Ties the types of one award to the fields of its first and second winner. Types outside these
  // ranges have no second winner to consider.
  struct Shared {
    int firstType, lastType;
    F winner, film, tie, tieFilm;
  };
  const Shared shared[] = {
      {3, 6, &AwardRecord::director, &AwardRecord::directorFilm, &AwardRecord::directorTie,
       &AwardRecord::directorTieFilm},
      {7, 10, &AwardRecord::actress, &AwardRecord::actressFilm, &AwardRecord::actressTie,
       &AwardRecord::actressTieFilm},
      {11, 14, &AwardRecord::actor, &AwardRecord::actorFilm, &AwardRecord::actorTie,
       &AwardRecord::actorTieFilm},
  };
  std::map<std::pair<std::string, std::string>, std::set<std::string>> right;
  // Keys the right answer by the question text as shown, so records that produce the same text
  // collect in one set. A text with two or more members has more than one right answer.
  auto add = [&](int n) {
    if (!generateQuestionFor(type, n)) return;
    const Question& q = questions.current;
    right[{q.questionLead, q.questionTail}].insert(q.answers[q.correctSlot]);
  };
  for (int n = firstQuestionRecord(type); n <= lastQuestionRecord(type); ++n) {
    add(n);
    for (const Shared& s : shared) {
      // The whole record is kept because the swap overwrites the winner and the film in the global
      // table, which the generator reads directly.
      const AwardRecord kept = awards.records[n];
      if (type < s.firstType || type > s.lastType || !present(kept.*s.tie)) continue;
      // The second winner asked about as the first one is.
      awards.records[n].*s.winner = kept.*s.tie;
      awards.records[n].*s.film = kept.*s.tieFilm;
      add(n);
      // Putting the record back before moving on matters, since later draws take wrong answers
      // from the same table.
      awards.records[n] = kept;
    }
  }
  return right;
}

TEST_F(Questions, NoQuestionOfEitherTableHasTwoRightAnswers) {
  setTimeOfDaySource(frozenClock);
  struct Table {
    const char* name;
    int (*load)();
  };
  const Table tables[] = {{"azmel_bp.dat", loadRealTable}, {"azmel_all.dat", loadAllTable}};
  std::set<std::string> ambiguous;  // "type: question" of every question with two right answers
  for (const Table& table : tables) {
    ASSERT_GE(table.load(), kRecordCount) << table.name;
    for (int type = 1; type <= kQuestionTypeCount; ++type) {
      // Built before any checking, because it both generates questions and edits records while it
      // runs. The loop below covers the same records, so right.at finds the text of each of them.
      const auto right = rightAnswersByQuestion(type);
      for (int n = firstQuestionRecord(type); n <= lastQuestionRecord(type); ++n) {
        ASSERT_TRUE(generateQuestionFor(type, n));
        const std::pair<std::string, std::string> text = {questions.current.questionLead,
                                                          questions.current.questionTail};
        const std::set<std::string>& rights = right.at(text);
        if (rights.size() > 1) {
          ambiguous.insert(std::to_string(type) + ": " + text.first +
                           (text.second.empty() ? "" : " " + text.second));
        }
        // Every draw could offer the other winner; many draws make sure one would.
        const int draws = rights.size() > 1 ? 400 : 4;
        for (int i = 0; i < draws; ++i) {
          ASSERT_TRUE(generateQuestionFor(type, n));
          const Question& q = questions.current;
          for (int s = 1; s <= 4; ++s) {
            if (s == q.correctSlot) continue;
            // Compares with all right answers to this wording, not just the one in the right slot.
            // For a shared award the second winner must not appear as a wrong choice either.
            EXPECT_EQ(rights.count(q.answers[s]), 0u)
                << table.name << ", type " << type << ", record " << n << ": \"" << q.questionLead
                << " " << q.questionTail << "\" offers the right answer \"" << q.answers[s]
                << "\" as wrong (the right slot holds \"" << q.answers[q.correctSlot] << "\")";
          }
        }
      }
    }
  }
  // The cases players met are among those checked.
  EXPECT_EQ(ambiguous.count("17: Who won Best Supporting Actress for her work in West Side Story?"),
            1u);
  // These lookups guard the test itself: if no text were recognised as having two answers, the
  // checks above would pass without testing anything.
  EXPECT_EQ(ambiguous.count("26: What song from A Star Is Born won Best Song?"), 1u);
  EXPECT_EQ(ambiguous.count("6: Who won Best Director in 1961?"), 1u) << "a shared award";
}

TEST_F(Questions, RightSlotIsUniform) {
  std::map<int, int> counts;
  constexpr int kDraws = 40000;
  for (int i = 0; i < kDraws; ++i) {
    // Draws the answers alone, without building a question text.
    drawAnswerSet(3, 40);
    ++counts[questions.current.correctSlot];
  }
  ASSERT_EQ(counts.size(), 4u);
  for (const auto& [slot, count] : counts) {
    // Each slot is expected 10000 times, give or take 1000. That is over eleven standard
    // deviations for a fair draw, so chance will not fail it.
    EXPECT_NEAR(count, kDraws / 4, kDraws / 40) << "slot " << slot;
  }
}

TEST_F(Questions, AStillClockDoesNotRepeatTheDraw) {
  // The time of day does not move between draws; the draws still do.
  setTimeOfDaySource(frozenClock);
  std::set<std::string> sets;
  for (int i = 0; i < 50; ++i) {
    drawAnswerSet(1, 10);
    std::string key;
    // The key keeps slot order, so the same four answers in another arrangement count as a
    // different set. The bar separates neighbouring texts.
    for (int s = 1; s <= 4; ++s) key += questions.current.answers[s] + "|";
    sets.insert(key);
  }
  // Leaves room for a few chance repeats among the 50 draws.
  EXPECT_GT(sets.size(), 40u);
}

TEST_F(Questions, ThinTablesEndWithoutHanging) {
  // Four different years in all: random draws mostly repeat one, yet a set is found.
  for (int n = 1; n <= kRecordCount; ++n) awards.records[n].year = std::to_string(1990 + n % 4);
  for (int i = 0; i < 20; ++i) {
    // Record 7 has 1990 + 7 % 4, which is 1993, so the wrong answers must be exactly 1990, 1991
    // and 1992.
    ASSERT_TRUE(generateQuestionFor(1, 7));
    std::set<std::string> texts(questions.current.answers + 1, questions.current.answers + 5);
    EXPECT_EQ(texts.size(), 4u);
    EXPECT_EQ(questions.current.answers[questions.current.correctSlot], "1993");
  }
  // Three different years: no set exists, and generation says so.
  for (int n = 1; n <= kRecordCount; ++n) awards.records[n].year = std::to_string(1990 + n % 3);
  EXPECT_FALSE(generateQuestionFor(1, 7));
  // Type 3 is also answered with a year, so it fails the same way whichever record is drawn.
  EXPECT_FALSE(generateQuestion(3));
}

}  // namespace
