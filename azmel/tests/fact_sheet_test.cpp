/*
 * Checks the text that factSheetLines builds for one award record against literal expected lines.
 * It takes just a record number and reads the shared awards table, so every test loads a table
 * before its first call. Record numbers start at 1, while the returned lines are indexed from 0
 * with the picture first. A test that edits a record in the shared table writes the old one back.
 */
#include "fact_sheet.h"

#include <gtest/gtest.h>

#include "award_database.h"
#include "award_fixture.h"

using namespace azmel;

namespace {

// Comparing the whole vector also proves that missing entries leave no blank line behind.
TEST(FactSheet, LinesOfARecordWithoutTiesSupportingOrSong) {
  ASSERT_EQ(loadRealTable(), kRecordCount);
  const std::vector<std::string> expected = {
      "Picture: The Broadway Melody",
      "Director: Frank Lloyd for The Divine Lady",
      "Actor: Warner Baxter for In Old Arizona",
      "Actress: Mary Pickford for Coquette",
  };
  EXPECT_EQ(factSheetLines(2), expected);
}

TEST(FactSheet, TiesFollowTheirFirstWinner) {
  ASSERT_EQ(loadRealTable(), kRecordCount);
  EXPECT_EQ(factSheetLines(1), (std::vector<std::string>{
                                   "Picture: Wings",
                                   "Director: Frank Borzage for 7th Heaven",
                                   "Director: Lewis Milestone for Two Arabian Knights",
                                   "Actor: Emil Jannings for The Last Command",
                                   "Actress: Janet Gaynor for 7th Heaven",
                               }));
  // Index 0 is the picture and 1 the single director, so the two tied actors land at 2 and 3.
  EXPECT_EQ(factSheetLines(5)[2], "Actor: Fredric March for Dr. Jekyll and Mr. Hyde");
  EXPECT_EQ(factSheetLines(5)[3], "Actor: Wallace Beery for The Champ");
  // A full year: supporting actress before supporting actor, the song last
  // without its film.
  EXPECT_EQ(factSheetLines(41), (std::vector<std::string>{
                                    "Picture: Oliver!",
                                    "Director: Carol Reed for Oliver!",
                                    "Actor: Cliff Robertson for Charly",
                                    "Actress: Katharine Hepburn for The Lion in Winter",
                                    "Actress: Barbra Streisand for Funny Girl",
                                    "Supporting Actress: Ruth Gordon for Rosemary's Baby",
                                    "Supporting Actor: Jack Albertson for The Subject Was Roses",
                                    "Best Song: The Windmills of Your Mind",
                                }));
}

TEST(FactSheet, EmptyTieFieldsCountAsPresentOnlyWhenNotTheMark) {
  ASSERT_EQ(loadRealTable(), kRecordCount);
  // This has to be a copy, because the next lines overwrite the record in place.
  AwardRecord saved = awards.records[3];
  awards.records[3].actorTie = "";  // empty is not the no-entry mark
  awards.records[3].actorTieFilm = "";
  awards.records[3].song = noEntryMark;
  const std::vector<std::string> lines = factSheetLines(3);
  // Put back before the checks: a failing ASSERT_EQ leaves the test at once and would skip it.
  awards.records[3] = saved;
  // Picture, director, actor, tied actor and actress make five; the song holds the mark and adds
  // none. The size check also guards the index below.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[3], "Actor:  for ");
}

TEST(FactSheet, RecordsOfTheFullTableAndNoneBeyondIt) {
  RestoreAwardChoice restore;
  ASSERT_EQ(loadAllTable(), 97);
  EXPECT_EQ(factSheetLines(97), (std::vector<std::string>{
                                    "Picture: Anora",
                                    "Director: Sean Baker for Anora",
                                    "Actor: Adrien Brody for The Brutalist",
                                    "Actress: Mikey Madison for Anora",
                                    "Supporting Actress: Zoe Saldana for Emilia Perez",
                                    "Supporting Actor: Kieran Culkin for A Real Pain",
                                    "Best Song: El Mal",
                                }));
  // A shared directing award shows both directors.
  EXPECT_EQ(factSheetLines(80)[1], "Director: Joel Coen for No Country for Old Men");
  EXPECT_EQ(factSheetLines(80)[2], "Director: Ethan Coen for No Country for Old Men");
  EXPECT_TRUE(factSheetLines(98).empty());
  // Only the count drops; record 69 was within the 97 loaded, so the limit follows awards.count.
  awards.count = kRecordCount;
  EXPECT_TRUE(factSheetLines(69).empty());
}

}  // namespace
