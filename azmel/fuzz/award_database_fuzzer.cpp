// The award database reader and everything that trusts what it read.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "award_database.h"
#include "browser.h"
#include "fact_sheet.h"
#include "questions.h"
#include "random_numbers.h"

using namespace azmel;

namespace {
// A constant, so that whatever asks for the time of day gets the same value in every run.
uint32_t fixedClock() {
  return 4242;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  setTimeOfDaySource(fixedClock);
  // The input's length alone sets the seed, so running the same input again draws the same random
  // numbers.
  seedRandom(size);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const int complete = parseAwardDatabase(bytes, awards.records, kMaxRecordCount);
  if (complete < 0) __builtin_trap();
  // complete may be 0 or lie above 255, since the reader also counts records it does not keep. An
  // input with 3 complete records still gets a count of 68.
  awards.count = std::clamp(complete, kRecordCount, kMaxRecordCount);
  for (int n = 1; n <= kMaxRecordCount; ++n) {
    for (const AwardField& f : kAwardFields) {
      if ((awards.records[n].*f.member).size() > f.capacity) __builtin_trap();
    }
    factSheetLines(n);
  }
  findPerson(awards.records[1].actor);
  findMovie(awards.records[1].picture);
  findYear(awards.records[1].year);
  // A table the start-up check passes must give every question type four
  // different answers.
  if (checkAwardTable(awards.records, complete).empty()) {
    // The check gets the unclamped number, so once it passes, awards.count equals complete.
    for (int type = 1; type <= kQuestionTypeCount; ++type) {
      if (!generateQuestion(type)) __builtin_trap();
      const Question& q = questions.current;
      for (int a = 1; a <= 4; ++a) {
        for (int b = a + 1; b <= 4; ++b) {
          if (q.answers[a] == q.answers[b]) __builtin_trap();
        }
      }
    }
  }
  return 0;
}
