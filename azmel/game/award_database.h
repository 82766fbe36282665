#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace azmel {

// The award winners, one record per ceremony, read once from azmel_bp.dat or,
// with --awards=all, from azmel_all.dat (the same 68 records and the later
// ceremonies).

// The classic table's 68 records are also the least a table may hold; record
// numbers are 8-bit, so 255 the most.
inline constexpr int kRecordCount = 68;
inline constexpr int kMaxRecordCount = 255;
inline constexpr int kFieldsPerRecord = 20;
inline constexpr int kLinesPerRecord = 21;  // the 20 fields and a separator
inline constexpr const char* kAwardFileName = "azmel_bp.dat";
inline constexpr const char* kAllAwardsFileName = "azmel_all.dat";
inline constexpr const char* noEntryMark = "z";
// Far above any table the record format can hold (255 records of full fields).
inline constexpr std::size_t kAwardFileCap = 1024 * 1024;

// Every field is cut to its capacity when read (see kAwardFields).
struct AwardRecord {
  std::string year;
  std::string actor;
  std::string actorFilm;
  std::string actorTie;
  std::string actorTieFilm;
  std::string actress;
  std::string actressFilm;
  std::string actressTie;
  std::string actressTieFilm;
  std::string supportingActor;
  std::string supportingActorFilm;
  std::string supportingActress;
  std::string supportingActressFilm;
  std::string director;
  std::string directorFilm;
  std::string directorTie;
  std::string directorTieFilm;
  std::string picture;
  std::string song;
  std::string songFilm;
};

struct AwardField {
  std::string AwardRecord::*member;
  std::size_t capacity;
  const char* name;
};
// The fields in file order with their capacities.
extern const AwardField kAwardFields[kFieldsPerRecord];

// The table read at start-up: records 1..count (68 to 255), slot 0 unused so
// that ceremony n is records[n]; fileName is the database chosen before
// start-up; loadError is the message of a failed load.
struct AwardData {
  AwardRecord records[kMaxRecordCount + 1];
  int count = kRecordCount;
  const char* fileName = kAwardFileName;
  std::string loadError;
};
extern AwardData awards;

// The value of --awards: "classic" (azmel_bp.dat, the default) or "all"
// (azmel_all.dat). False for any other value, leaving the choice as it was.
bool chooseAwardFile(std::string_view value);
bool allAwardsChosen();

// True when the field holds something other than the no-entry mark.
bool present(const std::string& field);

// Fills table[1..slots] from the bytes of a database file. Lines end at LF,
// with a CR before it dropped; each field is cut to its capacity. Fields the
// bytes do not reach are left empty. Returns the number of records whose 20
// fields were all read, counting on past `slots` (those are not kept), so that
// a caller can tell a file that holds more than its table.
int parseAwardDatabase(std::string_view bytes, AwardRecord* table, int slots = kRecordCount);

// Empty when the table can carry the game (68 to 255 records, every field a
// question asks about or answers with filled, four different answers possible
// for every question); otherwise a one-line description of the first fault
// found, naming awards.fileName.
std::string checkAwardTable(const AwardRecord* table, int completeRecords);

// Reads the chosen database (awards.fileName) from the current directory into
// awards.records and awards.count. Returns false when the file is missing,
// cannot be read, is over kAwardFileCap, short, too long or damaged;
// awardDatabaseError() then holds the one-line message for the user.
bool loadAwardDatabase();
const std::string& awardDatabaseError();

// "1st ", "2d ", "3d ", "4th " ... "97th " (note the trailing space).
std::string ceremonyOrdinal(int n);

}  // namespace azmel
