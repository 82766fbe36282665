/*
 * Tests the award file from its bytes to the checked table: parsing, the content of the real
 * databases, the table check, and loading by file name. Parsing is tried on local tables, while
 * loading fills the global awards and its error text. That global and the chosen file name outlive
 * a test, so the tests that choose a file hold a RestoreAwardChoice, and those that write files
 * run in a temporary folder.
 */
#include "award_database.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

#include "award_fixture.h"
#include "temp_folder.h"

using namespace azmel;

namespace {

// One complete record in file order. The z entries fill the places for a second actor, actress and
// director with their films, here without a winner.
const std::string kSample[kFieldsPerRecord] = {
    "1950",   "Jose Ferrer",          "Cyrano de Bergerac", "z",
    "z",      "Judy Holliday",        "Born Yesterday",     "z",
    "z",      "George Sanders",       "All About Eve",      "Josephine Hull",
    "Harvey", "Joseph L. Mankiewicz", "All About Eve",      "z",
    "z",      "All About Eve",        "Mona Lisa",          "Captain Carey, U.S.A."};

// The first n lines of a text.
std::string firstLines(const std::string& text, int n) {
  std::size_t pos = 0;
  for (int i = 0; i < n && pos != std::string::npos; ++i) pos = text.find('\n', pos) + 1;
  return text.substr(0, pos);
}

std::string repeatRecord(const std::string& record, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += record;
  return text;
}

TEST(AwardDatabase, ReadsEveryFieldInFileOrder) {
  AwardRecord table[kRecordCount + 1];
  const std::string bytes = repeatRecord(recordLines(kSample), kRecordCount);
  EXPECT_EQ(parseAwardDatabase(bytes, table), kRecordCount);
  // First, middle and last record: a reader that slipped by even one line per record would show it
  // here.
  for (int n : {1, 34, 68}) {
    for (int f = 0; f < kFieldsPerRecord; ++f) {
      EXPECT_EQ(table[n].*kAwardFields[f].member, kSample[f]) << "record " << n << " field " << f;
    }
  }
}

TEST(AwardDatabase, CutsLongLinesAndKeepsTheNextFieldAligned) {
  std::string fields[kFieldsPerRecord];
  // Sixty characters exceed the largest capacity, 39, and each field has its own letter. The rest
  // of a line spilling into the next field would show as a wrong letter: field 1 must be twenty
  // b's, with no a.
  for (int f = 0; f < kFieldsPerRecord; ++f)
    fields[f] = std::string(60, static_cast<char>('a' + f));
  AwardRecord table[kRecordCount + 1];
  ASSERT_EQ(parseAwardDatabase(recordLines(fields), table), 1);
  for (int f = 0; f < kFieldsPerRecord; ++f) {
    EXPECT_EQ(table[1].*kAwardFields[f].member,
              std::string(kAwardFields[f].capacity, static_cast<char>('a' + f)));
  }
  // The capacities of the file format.
  const std::size_t expected[kFieldsPerRecord] = {7,  20, 32, 20, 32, 20, 32, 20, 32, 20,
                                                  32, 20, 32, 20, 32, 20, 32, 32, 36, 39};
  for (int f = 0; f < kFieldsPerRecord; ++f) EXPECT_EQ(kAwardFields[f].capacity, expected[f]);
}

TEST(AwardDatabase, EmptyLinesSeparatorsAndLineEnds) {
  std::string fields[kFieldsPerRecord];
  for (int f = 0; f < kFieldsPerRecord; ++f) fields[f] = "f" + std::to_string(f);
  fields[3] = "";  // an empty field stays empty
  AwardRecord table[kRecordCount + 1];
  // The separator's text never reaches a field, whatever it holds; LF-only
  // lines read like CR LF ones.
  const std::string bytes =
      recordLines(fields, "f99 anything at all") + recordLines(fields, "", "\n");
  ASSERT_EQ(parseAwardDatabase(bytes, table), 2);
  for (int n : {1, 2}) {
    EXPECT_EQ(table[n].year, "f0");
    EXPECT_EQ(table[n].actorTie, "");
    EXPECT_EQ(table[n].songFilm, "f19");
  }
  EXPECT_EQ(table[3].year, "");
}

TEST(AwardDatabase, ShortFilesLeaveTheRestEmpty) {
  AwardRecord table[kRecordCount + 1];
  const std::string record = recordLines(kSample);
  // Two records and half a third; the partial record keeps what it read.
  const std::string bytes = record + record + record.substr(0, record.find("Born Yesterday"));
  // Only whole records count, so 2, although the cut leaves six fields of the third in the table:
  // year to actress, the next line being her film.
  EXPECT_EQ(parseAwardDatabase(bytes, table), 2);
  EXPECT_EQ(table[3].actress, "Judy Holliday");
  EXPECT_EQ(table[3].actressFilm, "");
  EXPECT_EQ(table[4].year, "");
  EXPECT_EQ(parseAwardDatabase("", table), 0);
  // A DOS end-of-file mark ends the data.
  EXPECT_EQ(parseAwardDatabase(record + "\x1a" + record, table), 1);
}

TEST(AwardDatabase, CeremonyOrdinals) {
  // The expected texts carry a trailing space and the short forms 2d and 3d. The last digit
  // decides except for 11..13, and 111 and 112 show that the exception holds past a hundred.
  const std::pair<int, const char*> cases[] = {
      {1, "1st "},   {2, "2d "},    {3, "3d "},    {4, "4th "},   {10, "10th "},
      {11, "11th "}, {12, "12th "}, {13, "13th "}, {20, "20th "}, {21, "21st "},
      {22, "22d "},  {23, "23d "},  {24, "24th "}, {31, "31st "}, {32, "32d "},
      {33, "33d "},  {41, "41st "}, {42, "42d "},  {51, "51st "}, {53, "53d "},
      {61, "61st "}, {62, "62d "},  {63, "63d "},  {64, "64th "}, {68, "68th "},
      {81, "81st "}, {92, "92d "},  {93, "93d "},  {97, "97th "}, {111, "111th "},
      {112, "112th "}, {122, "122d "}, {255, "255th "}};
  for (const auto& [n, text] : cases) EXPECT_EQ(ceremonyOrdinal(n), text) << n;
}

TEST(AwardDatabase, TheDiskDatabaseIsCompleteAndPassesTheCheck) {
  ASSERT_EQ(loadRealTable(), kRecordCount);
  EXPECT_EQ(checkAwardTable(awards.records, kRecordCount), "");
  const std::string bytes = realDatabaseBytes();
  // A DOS text file: every line ends in CR LF, and no field line is longer
  // than its field.
  std::size_t lines = 0, pos = 0;
  while (pos < bytes.size()) {
    const std::size_t end = bytes.find('\n', pos);
    ASSERT_NE(end, std::string::npos);
    // A line feed with nothing before it would make end - 1 - pos wrap round, as the types are
    // unsigned, so the test stops here first.
    ASSERT_GT(end, pos);
    EXPECT_EQ(bytes[end - 1], '\r') << "line " << lines + 1;
    const std::size_t length = end - 1 - pos;
    // Position within the record. Values from kFieldsPerRecord up belong to the separator, which
    // has no capacity to keep to.
    const int field = static_cast<int>(lines % kLinesPerRecord);
    if (field < kFieldsPerRecord) {
      EXPECT_LE(length, kAwardFields[field].capacity) << "line " << lines + 1;
      EXPECT_GT(length, 0u) << "line " << lines + 1;
    }
    for (std::size_t i = pos; i < end; ++i) {
      // A CR may stand only right before the LF; all else must be printable ASCII, 32..126.
      EXPECT_TRUE(bytes[i] == '\r' ? i == end - 1 : bytes[i] >= 32 && bytes[i] < 127);
    }
    ++lines;
    pos = end + 1;
  }
  EXPECT_EQ(lines, static_cast<std::size_t>(kRecordCount * kLinesPerRecord));
}

TEST(AwardDatabase, DiskDatabaseYearsAndAbsentAwards) {
  ASSERT_EQ(loadRealTable(), kRecordCount);
  EXPECT_EQ(awards.records[1].year, "1927/28");
  EXPECT_EQ(awards.records[6].year, "1932/33");
  // From the 7th ceremony on, the year is a single one and rises by one: 1927 + 7 is 1934, 1927 +
  // 68 is 1995.
  for (int n = 7; n <= kRecordCount; ++n)
    EXPECT_EQ(awards.records[n].year, std::to_string(1927 + n));
  for (int n = 1; n <= kRecordCount; ++n) {
    const AwardRecord& r = awards.records[n];
    // Supporting awards began with the 9th ceremony, the song award with the 7th.
    EXPECT_EQ(present(r.supportingActor), n >= 9) << n;
    EXPECT_EQ(present(r.supportingActress), n >= 9) << n;
    EXPECT_EQ(present(r.song), n >= 7) << n;
    EXPECT_EQ(present(r.actorTie), present(r.actorTieFilm)) << n;
    EXPECT_EQ(present(r.actressTie), present(r.actressTieFilm)) << n;
    EXPECT_EQ(present(r.directorTie), present(r.directorTieFilm)) << n;
  }
  // The shared awards of the period.
  EXPECT_EQ(awards.records[1].directorTie, "Lewis Milestone");
  EXPECT_EQ(awards.records[5].actorTie, "Wallace Beery");
  EXPECT_EQ(awards.records[34].directorTie, "Jerome Robbins");
  EXPECT_EQ(awards.records[41].actressTie, "Barbra Streisand");
  int ties = 0;
  for (int n = 1; n <= kRecordCount; ++n) {
    // Each tie present adds 1, so the total of four leaves no room for a tie beyond those named
    // above.
    ties += present(awards.records[n].actorTie) + present(awards.records[n].actressTie) +
            present(awards.records[n].directorTie);
  }
  EXPECT_EQ(ties, 4);
}

TEST(AwardDatabase, CheckFindsShortAndDamagedTables) {
  ASSERT_EQ(loadRealTable(), kRecordCount);
  AwardRecord table[kRecordCount + 1];
  // The faults go into a copy, because awards supplies the good values to restore between the
  // steps.
  for (int n = 1; n <= kRecordCount; ++n) table[n] = awards.records[n];
  EXPECT_NE(checkAwardTable(table, 67).find("short: 67 of 68"), std::string::npos);

  table[40].director = "";
  EXPECT_NE(checkAwardTable(table, kRecordCount).find("record 40 has no director"),
            std::string::npos);
  table[40] = awards.records[40];
  table[20].song = noEntryMark;
  EXPECT_NE(checkAwardTable(table, kRecordCount).find("record 20 has no song"), std::string::npos);
  table[20] = awards.records[20];
  // Outside the ranges questions use, an absent song does no harm.
  table[67].song = noEntryMark;
  // The mark stays in record 67 for the remaining checks, whose outcome does not depend on it.
  EXPECT_EQ(checkAwardTable(table, kRecordCount), "");
  // One title winning every year but two: asked about it, its other years are
  // right too, which leaves two wrong answers.
  for (int n = 1; n <= kRecordCount; ++n)
    table[n].picture = n == 2 || n == 3 ? table[n].picture : "Wings";
  EXPECT_NE(checkAwardTable(table, kRecordCount).find("too few different answers for record 1"),
            std::string::npos);
  // Needed before the next step, which could otherwise fail because of the pictures and prove
  // nothing about the years.
  for (int n = 1; n <= kRecordCount; ++n) table[n].picture = awards.records[n].picture;
  // Every year alike: no year question can have four different answers.
  for (int n = 1; n <= kRecordCount; ++n) table[n].year = "1950";
  EXPECT_NE(checkAwardTable(table, kRecordCount).find("too few different answers"),
            std::string::npos);
}

// Gives each test a folder of its own, since files are written and loaded by bare name. The
// optional ties the folder's life to SetUp and TearDown.
class InTemporaryFolder : public ::testing::Test {
 protected:
  void SetUp() override { folder_.emplace(); }
  void TearDown() override { folder_.reset(); }
  // Binary mode keeps CR LF as given, and the unnamed stream closes at the end of the statement,
  // so the file is complete before a load.
  void write(const std::string& bytes) { std::ofstream(kAwardFileName, std::ios::binary) << bytes; }
  std::optional<CurrentTempFolder> folder_;
};

TEST_F(InTemporaryFolder, LoadReportsMissingShortAndDamagedFiles) {
  EXPECT_FALSE(loadAwardDatabase());
  EXPECT_EQ(awardDatabaseError(), "Can not open azmel_bp.dat, aborting ...");

  const std::string real = realDatabaseBytes();
  // The five lines of the 35th record do not count, hence 34 in the message.
  write(firstLines(real, 34 * kLinesPerRecord + 5));
  EXPECT_FALSE(loadAwardDatabase());
  EXPECT_EQ(awardDatabaseError(), "azmel_bp.dat is short: 34 of 68 records, aborting ...");

  // Enough records, but all alike, so no question finds four different answers.
  write(repeatRecord(recordLines(kSample), kRecordCount));
  EXPECT_FALSE(loadAwardDatabase());
  EXPECT_NE(awardDatabaseError().find("damaged"), std::string::npos);
  EXPECT_EQ(awardDatabaseError().find('\n'), std::string::npos);

  write(real);
  EXPECT_TRUE(loadAwardDatabase());
  // A successful load also clears the error that the failed one before it left.
  EXPECT_EQ(awardDatabaseError(), "");
  EXPECT_EQ(awards.records[68].picture, "Braveheart");
}

// Record n of a table in which every text differs: any number of them passes
// the start-up check.
std::string numberedRecord(int n) {
  const std::string k = std::to_string(n);
  const std::string fields[kFieldsPerRecord] = {
      "Y" + k,  "Ac" + k, "AcF" + k, "z",       "z",        "As" + k, "AsF" + k,
      "z",      "z",      "SA" + k,  "SAF" + k, "SAs" + k,  "SAsF" + k, "D" + k,
      "DF" + k, "z",      "z",       "P" + k,   "S" + k,    "SF" + k};
  return recordLines(fields);
}
std::string numberedTable(int records) {
  std::string text;
  for (int n = 1; n <= records; ++n) text += numberedRecord(n);
  return text;
}

TEST(AwardDatabase, TheChoiceOfFile) {
  RestoreAwardChoice restore;
  EXPECT_FALSE(allAwardsChosen());
  EXPECT_STREQ(awards.fileName, "azmel_bp.dat");
  EXPECT_TRUE(chooseAwardFile("all"));
  EXPECT_TRUE(allAwardsChosen());
  EXPECT_STREQ(awards.fileName, "azmel_all.dat");
  // Only the exact words count: other case, a prefix, a trailing blank and the empty word are
  // refused. The choice all is in force here, so a refusal that fell back to the classic file
  // would be noticed.
  for (const char* wrong : {"", "ALL", "al", "all ", "classics", "bp"}) {
    EXPECT_FALSE(chooseAwardFile(wrong)) << wrong;
    EXPECT_STREQ(awards.fileName, "azmel_all.dat") << wrong;
  }
  EXPECT_TRUE(chooseAwardFile("classic"));
  EXPECT_STREQ(awards.fileName, "azmel_bp.dat");
}

TEST_F(InTemporaryFolder, LoadTakesSixtyEightToTwoHundredFiftyFiveRecords) {
  RestoreAwardChoice restore;
  ASSERT_TRUE(chooseAwardFile("all"));
  struct Case {
    int records;
    std::string extra;  // after the records
    const char* error;  // empty when the file is taken
  };
  // Both limits are tried from either side: 67 and 68, 255 and 256.
  const Case cases[] = {
      {67, "", "azmel_all.dat is short: 67 of 68 records, aborting ..."},
      {68, "", ""},
      {97, "", ""},
      {97, "1996\r\nhalf a record\r\n", ""},  // a part of a record is no record
      {255, "", ""},
      {256, "", "azmel_all.dat is damaged: 256 records, more than 255, aborting ..."},
      {300, "", "azmel_all.dat is damaged: 300 records, more than 255, aborting ..."},
  };
  for (const Case& c : cases) {
    // Opening the stream truncates the file, so each case replaces the one before.
    std::ofstream(kAllAwardsFileName, std::ios::binary) << numberedTable(c.records) + c.extra;
    const bool taken = loadAwardDatabase();
    EXPECT_EQ(awardDatabaseError(), c.error) << c.records;
    EXPECT_EQ(taken, std::string(c.error).empty()) << c.records;
    if (!taken) continue;
    EXPECT_EQ(awards.count, c.records);
    // With 97 records the last picture must be P97, which shows that the last record sits in the
    // slot of its own number.
    EXPECT_EQ(awards.records[c.records].picture, "P" + std::to_string(c.records));
  }
}

TEST_F(InTemporaryFolder, LoadsTheDatabaseToTheLatestCeremony) {
  RestoreAwardChoice restore;
  ASSERT_TRUE(chooseAwardFile("all"));
  std::ofstream(kAllAwardsFileName, std::ios::binary) << allDatabaseBytes();
  ASSERT_TRUE(loadAwardDatabase()) << awardDatabaseError();
  EXPECT_EQ(awards.count, 97);
  EXPECT_EQ(awards.records[68].picture, "Braveheart");
  EXPECT_EQ(awards.records[97].year, "2024");
  EXPECT_EQ(awards.records[97].picture, "Anora");
  // The classic file is still the one read without the choice.
  ASSERT_TRUE(chooseAwardFile("classic"));
  // Both files now lie in the folder, so the fall from 97 records to 68 comes from the choice
  // alone.
  write(realDatabaseBytes());
  ASSERT_TRUE(loadAwardDatabase());
  EXPECT_EQ(awards.count, 68);
}

TEST(AwardDatabase, CheckCoversEveryRecordOfALongerTable) {
  RestoreAwardChoice restore;
  ASSERT_EQ(loadAllTable(), 97);
  EXPECT_EQ(checkAwardTable(awards.records, 97), "");
  // Static, because 256 records of twenty strings each would weigh heavily on the stack.
  static AwardRecord table[kMaxRecordCount + 1];
  for (int n = 1; n <= 97; ++n) table[n] = awards.records[n];
  // The classic table never asks about the songs of 1994 and 1995; a longer
  // one asks about every song to its last.
  table[97].song = noEntryMark;
  EXPECT_NE(checkAwardTable(table, 97).find("record 97 has no song"), std::string::npos);
  // Record 97 is whole again before the next fault. Record 67 lies past the classic table's last
  // supporting question, record 66, so it is the longer range that finds it.
  table[97] = awards.records[97];
  table[67].supportingActor = "";
  EXPECT_NE(checkAwardTable(table, 97).find("record 67 has no supporting actor"),
            std::string::npos);
}

}  // namespace
