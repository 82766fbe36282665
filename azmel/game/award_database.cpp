/*
 * Reads the award table the questions are drawn from and refuses one that could not carry the
 * game. The load takes in the chosen file whole, splits its bytes into records through a table of
 * member pointers, and checks the result before it publishes the record count. All of this works
 * on the one global awards, so the file has to be chosen before the load, and a failed load leaves
 * its message there.
 */
#include "award_database.h"

#include <filekit/files.h>

#include <set>

#include "questions.h"

namespace azmel {

// A row's position here is its line number within a record, so the rows must stay in file order;
// moving one would load a field from another field's line.
const AwardField kAwardFields[kFieldsPerRecord] = {
    {&AwardRecord::year, 7, "year"},
    {&AwardRecord::actor, 20, "actor"},
    {&AwardRecord::actorFilm, 32, "actor's film"},
    {&AwardRecord::actorTie, 20, "second actor"},
    {&AwardRecord::actorTieFilm, 32, "second actor's film"},
    {&AwardRecord::actress, 20, "actress"},
    {&AwardRecord::actressFilm, 32, "actress's film"},
    {&AwardRecord::actressTie, 20, "second actress"},
    {&AwardRecord::actressTieFilm, 32, "second actress's film"},
    {&AwardRecord::supportingActor, 20, "supporting actor"},
    {&AwardRecord::supportingActorFilm, 32, "supporting actor's film"},
    {&AwardRecord::supportingActress, 20, "supporting actress"},
    {&AwardRecord::supportingActressFilm, 32, "supporting actress's film"},
    {&AwardRecord::director, 20, "director"},
    {&AwardRecord::directorFilm, 32, "director's film"},
    {&AwardRecord::directorTie, 20, "second director"},
    {&AwardRecord::directorTieFilm, 32, "second director's film"},
    {&AwardRecord::picture, 32, "picture"},
    {&AwardRecord::song, 36, "song"},
    {&AwardRecord::songFilm, 39, "song's film"},
};

AwardData awards;

namespace {

constexpr char kEndOfFile = 0x1a;  // DOS text files may end with Ctrl-Z

}  // namespace

// Tests for the mark alone: an empty field counts as present, which is why checkAwardTable tests
// for emptiness as well.
bool present(const std::string& field) {
  return field != noEntryMark;
}

int parseAwardDatabase(std::string_view bytes, AwardRecord* table, int slots) {
  for (int n = 1; n <= slots; ++n) table[n] = AwardRecord{};
  // The first Ctrl-Z anywhere ends the data, so lines after it are never counted as records.
  if (std::size_t eof = bytes.find(kEndOfFile); eof != std::string_view::npos) {
    bytes = bytes.substr(0, eof);
  }
  std::size_t pos = 0;
  int complete = 0;
  // The loop has no end condition of its own; pos grows by at least one with each line, so the
  // size test inside is what returns.
  for (int n = 1;; ++n) {
    for (int line = 0; line < kLinesPerRecord; ++line) {
      if (pos >= bytes.size()) return complete;
      std::size_t end = bytes.find('\n', pos);
      // A last line without LF still counts: it runs to the end of the bytes.
      if (end == std::string_view::npos) end = bytes.size();
      std::string_view text = bytes.substr(pos, end - pos);
      if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
      pos = end + 1;
      if (line < kFieldsPerRecord) {
        const AwardField& field = kAwardFields[line];
        if (n <= slots) table[n].*field.member = std::string(text.substr(0, field.capacity));
        // Counted at the twentieth field, not at the separator, so the last record may lack its
        // separator: 68 records need only 68 * 21 - 1 = 1427 lines.
        if (line == kFieldsPerRecord - 1) complete = n;
      }
    }
  }
}

namespace {

// The fields a question type reads, by the type's category; `late` fields are
// those of the supporting and song types, asked from their first year on.
struct FieldRange {
  std::string AwardRecord::*member;
  const char* name;
  bool late;
};

// The second winners' fields are not listed, so the filled-field check does not demand them.
const FieldRange kAskedFields[] = {
    {&AwardRecord::year, "year", false},
    {&AwardRecord::picture, "picture", false},
    {&AwardRecord::director, "director", false},
    {&AwardRecord::directorFilm, "director's film", false},
    {&AwardRecord::actress, "actress", false},
    {&AwardRecord::actressFilm, "actress's film", false},
    {&AwardRecord::actor, "actor", false},
    {&AwardRecord::actorFilm, "actor's film", false},
    {&AwardRecord::supportingActress, "supporting actress", true},
    {&AwardRecord::supportingActressFilm, "supporting actress's film", true},
    {&AwardRecord::supportingActor, "supporting actor", true},
    {&AwardRecord::supportingActorFilm, "supporting actor's film", true},
    {&AwardRecord::song, "song", true},
    {&AwardRecord::songFilm, "song's film", true},
};
constexpr int kEarlyType = 1, kLateType = 15;  // a type of each kind, for the ranges

}  // namespace

bool chooseAwardFile(std::string_view value) {
  if (value == "classic") {
    awards.fileName = kAwardFileName;
  } else if (value == "all") {
    awards.fileName = kAllAwardsFileName;
  } else {
    return false;
  }
  return true;
}

bool allAwardsChosen() {
  // Compares the text; comparing the two char pointers would compare addresses.
  return std::string_view(awards.fileName) == kAllAwardsFileName;
}

std::string checkAwardTable(const AwardRecord* table, int completeRecords) {
  const std::string name = awards.fileName;
  if (completeRecords < kRecordCount) {
    return name + " is short: " + std::to_string(completeRecords) + " of " +
           std::to_string(kRecordCount) + " records";
  }
  // Must come before the loops below, which index the table up to completeRecords.
  if (completeRecords > kMaxRecordCount) {
    return name + " is damaged: " + std::to_string(completeRecords) + " records, more than " +
           std::to_string(kMaxRecordCount);
  }
  for (const FieldRange& f : kAskedFields) {
    const int type = f.late ? kLateType : kEarlyType;
    for (int n = firstQuestionRecord(type); n <= lastQuestionRecord(type, completeRecords); ++n) {
      const std::string& text = table[n].*f.member;
      if (text.empty() || !present(text)) {
        return name + " is damaged: record " + std::to_string(n) + " has no " + f.name;
      }
    }
  }
  // Every question needs three wrong answers that differ from each other and
  // from every right one.
  for (int type = 1; type <= kQuestionTypeCount; ++type) {
    const int first = firstQuestionRecord(type);
    for (int q = first; q <= lastQuestionRecord(type, completeRecords); ++q) {
      const std::set<std::string> right = rightAnswers(type, q, table, completeRecords);
      std::set<std::string> others;
      for (int n = first; n <= lastAnswerRecord(type, completeRecords); ++n) {
        std::string text = answerField(type, n, table);
        // Cut before it enters the set, so answers that differ only past kAnswerCapacity count as
        // one.
        if (text.size() > kAnswerCapacity) text.resize(kAnswerCapacity);
        if (right.count(text) == 0) others.insert(std::move(text));
      }
      if (others.size() < 3) {
        return name + " is damaged: too few different answers for record " + std::to_string(q);
      }
    }
  }
  return {};
}

bool loadAwardDatabase() {
  const std::string name = awards.fileName;
  const filekit::ReadResult file = filekit::read_regular_file(name, kAwardFileCap);
  if (file.status == filekit::ReadStatus::too_big) {
    awards.loadError =
        name + " is damaged: over " + std::to_string(kAwardFileCap) + " bytes, aborting ...";
  } else if (!file.ok()) {
    // Missing, a folder or FIFO, or unreadable: all the same to the player.
    awards.loadError = "Can not open " + name + ", aborting ...";
  }
  // Set ahead of the early returns, so a failed load leaves 68 here and not the count of an
  // earlier load.
  awards.count = kRecordCount;
  if (!file.ok()) {
    // Parsing no bytes blanks all 255 slots, so no record of an earlier load remains.
    parseAwardDatabase({}, awards.records, kMaxRecordCount);
    return false;
  }
  // A file of 256 records gives 256 here although 255 are stored, and the check then rejects it by
  // that number.
  const int complete = parseAwardDatabase(file.bytes, awards.records, kMaxRecordCount);
  const std::string fault = checkAwardTable(awards.records, complete);
  if (!fault.empty()) {
    awards.loadError = fault + ", aborting ...";
    return false;
  }
  awards.count = complete;
  awards.loadError.clear();
  return true;
}

const std::string& awardDatabaseError() {
  return awards.loadError;
}

// Numbers ending in 11 to 13 keep "th", so 12 gives "12th " and 112 gives "112th ", while 22 gives
// "22d " and 101 gives "101st ".
std::string ceremonyOrdinal(int n) {
  const char* suffix = "th";
  if (n % 100 < 11 || n % 100 > 13) {
    if (n % 10 == 1) {
      suffix = "st";
    } else if (n % 10 == 2 || n % 10 == 3) {
      suffix = "d";
    }
  }
  return std::to_string(n) + suffix + " ";
}

}  // namespace azmel
