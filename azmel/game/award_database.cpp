#include "award_database.h"

#include <filekit/files.h>

#include <set>

#include "questions.h"

namespace azmel {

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

bool present(const std::string& field) {
  return field != noEntryMark;
}

int parseAwardDatabase(std::string_view bytes, AwardRecord* table) {
  for (int n = 1; n <= kRecordCount; ++n) table[n] = AwardRecord{};
  if (std::size_t eof = bytes.find(kEndOfFile); eof != std::string_view::npos) {
    bytes = bytes.substr(0, eof);
  }
  std::size_t pos = 0;
  int complete = 0;
  for (int n = 1; n <= kRecordCount; ++n) {
    for (int line = 0; line < kLinesPerRecord; ++line) {
      if (pos >= bytes.size()) return complete;
      std::size_t end = bytes.find('\n', pos);
      if (end == std::string_view::npos) end = bytes.size();
      std::string_view text = bytes.substr(pos, end - pos);
      if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
      pos = end + 1;
      if (line < kFieldsPerRecord) {
        const AwardField& field = kAwardFields[line];
        table[n].*field.member = std::string(text.substr(0, field.capacity));
        if (line == kFieldsPerRecord - 1) complete = n;
      }
    }
  }
  return complete;
}

namespace {

// The fields a question type reads, by the type's category.
struct FieldRange {
  std::string AwardRecord::*member;
  const char* name;
  int first;
  int last;
};

const FieldRange kAskedFields[] = {
    {&AwardRecord::year, "year", 1, kRecordCount},
    {&AwardRecord::picture, "picture", 1, kRecordCount},
    {&AwardRecord::director, "director", 1, kRecordCount},
    {&AwardRecord::directorFilm, "director's film", 1, kRecordCount},
    {&AwardRecord::actress, "actress", 1, kRecordCount},
    {&AwardRecord::actressFilm, "actress's film", 1, kRecordCount},
    {&AwardRecord::actor, "actor", 1, kRecordCount},
    {&AwardRecord::actorFilm, "actor's film", 1, kRecordCount},
    {&AwardRecord::supportingActress, "supporting actress", 11, 66},
    {&AwardRecord::supportingActressFilm, "supporting actress's film", 11, 66},
    {&AwardRecord::supportingActor, "supporting actor", 11, 66},
    {&AwardRecord::supportingActorFilm, "supporting actor's film", 11, 66},
    {&AwardRecord::song, "song", 11, 66},
    {&AwardRecord::songFilm, "song's film", 11, 66},
};

}  // namespace

std::string checkAwardTable(const AwardRecord* table, int completeRecords) {
  if (completeRecords < kRecordCount) {
    return std::string(kAwardFileName) + " is short: " + std::to_string(completeRecords) + " of " +
           std::to_string(kRecordCount) + " records";
  }
  for (const FieldRange& f : kAskedFields) {
    for (int n = f.first; n <= f.last; ++n) {
      const std::string& text = table[n].*f.member;
      if (text.empty() || !present(text)) {
        return std::string(kAwardFileName) + " is damaged: record " + std::to_string(n) +
               " has no " + f.name;
      }
    }
  }
  // Every question needs three wrong answers that differ from each other and
  // from the right one.
  for (int type = 1; type <= kQuestionTypeCount; ++type) {
    for (int q = firstQuestionRecord(type); q <= lastQuestionRecord(type); ++q) {
      std::set<std::string> others;
      for (int n = firstQuestionRecord(type); n <= lastAnswerRecord(type); ++n) {
        if (n == q) continue;
        const std::string& text = answerField(type, n, table);
        if (text != answerField(type, q, table)) others.insert(text);
      }
      if (others.size() < 3) {
        return std::string(kAwardFileName) + " is damaged: too few different answers for record " +
               std::to_string(q);
      }
    }
  }
  return {};
}

bool loadAwardDatabase() {
  const filekit::ReadResult file = filekit::read_regular_file(kAwardFileName, kAwardFileCap);
  if (file.status == filekit::ReadStatus::too_big) {
    awards.loadError = std::string(kAwardFileName) + " is damaged: over " +
                       std::to_string(kAwardFileCap) + " bytes, aborting ...";
  } else if (!file.ok()) {
    // Missing, a folder or FIFO, or unreadable: all the same to the player.
    awards.loadError = std::string("Can not open ") + kAwardFileName + ", aborting ...";
  }
  if (!file.ok()) {
    parseAwardDatabase({}, awards.records);
    return false;
  }
  const int complete = parseAwardDatabase(file.bytes, awards.records);
  const std::string fault = checkAwardTable(awards.records, complete);
  if (!fault.empty()) {
    awards.loadError = fault + ", aborting ...";
    return false;
  }
  awards.loadError.clear();
  return true;
}

const std::string& awardDatabaseError() {
  return awards.loadError;
}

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
