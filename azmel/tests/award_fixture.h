#pragma once
#include <fstream>
#include <iterator>
#include <string>

#include "award_database.h"

namespace award_fixture {

using namespace azmel;

// The award database of the disk, as committed.
inline std::string realDatabaseBytes() {
  std::ifstream in(std::string(VPC_SOURCE_DIR) + "/disk/azmel/azmel_bp.dat", std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Fills awards.records from the disk's database; returns the complete records.
inline int loadRealTable() {
  return parseAwardDatabase(realDatabaseBytes(), awards.records);
}

// The database to the latest ceremony, as the disk tool built it.
inline std::string allDatabaseBytes() {
  std::ifstream in(std::string(VPC_DISK_DIR) + "/azmel_all.dat", std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Fills awards.records and awards.count from it; returns the complete records.
inline int loadAllTable() {
  const int complete = parseAwardDatabase(allDatabaseBytes(), awards.records, kMaxRecordCount);
  awards.count = complete;
  return complete;
}

// Puts the table and its choice back as a test found them.
struct RestoreAwardChoice {
  ~RestoreAwardChoice() {
    awards.count = kRecordCount;
    awards.fileName = kAwardFileName;
  }
};

// One record's 21 lines in the file's form.
inline std::string recordLines(const std::string (&fields)[kFieldsPerRecord],
                               const std::string& separator = "----", const char* eol = "\r\n") {
  std::string text;
  for (const std::string& f : fields) text += f + eol;
  return text + separator + eol;
}

}  // namespace award_fixture

using award_fixture::allDatabaseBytes;
using award_fixture::loadAllTable;
using award_fixture::loadRealTable;
using award_fixture::RestoreAwardChoice;
using award_fixture::realDatabaseBytes;
using award_fixture::recordLines;
