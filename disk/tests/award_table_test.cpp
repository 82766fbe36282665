// The table of later ceremonies compiles to records in the database's own form,
// and a table that breaks its rules is refused with the line at fault, never cut.
#include "award_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Holds one line for each award, with uneven spacing and a trailing comment, so the compiler has
// to skip both. The other tests append to it, so its last line must keep its line end.
const std::string kCeremony =
    "ceremony 69 1996   # a comment\n"
    "picture            The English Patient\n"
    "director           Anthony Minghella | The English Patient\n"
    "actor              Geoffrey Rush | Shine\n"
    "actress            Frances McDormand | Fargo\n"
    "supporting-actor   Cuba Gooding Jr. | Jerry Maguire\n"
    "supporting-actress Juliette Binoche | The English Patient\n"
    "song               You Must Love Me | Evita\n";

TEST(AwardTable, CompilesOneCeremonyToTwentyOneDosLines) {
  std::string records, error;
  ASSERT_TRUE(compileAwardTable(kCeremony, 69, records, error)) << error;
  // The record has a fixed order that differs from the table's: year, actor, actress, the
  // supporting pair, director, picture, song, then the dashes. Actor, actress and director have
  // room for a tie, and "z" fills both of its lines when there is none. That makes 21 lines.
  EXPECT_EQ(records,
            "1996\r\nGeoffrey Rush\r\nShine\r\nz\r\nz\r\nFrances McDormand\r\nFargo\r\nz\r\nz\r\n"
            "Cuba Gooding Jr.\r\nJerry Maguire\r\nJuliette Binoche\r\nThe English Patient\r\n"
            "Anthony Minghella\r\nThe English Patient\r\nz\r\nz\r\nThe English Patient\r\n"
            "You Must Love Me\r\nEvita\r\n--------\r\n");
  EXPECT_EQ(countAwardRecords(records), 1);
}

TEST(AwardTable, SecondLinesOfAnAwardAreItsTie) {
  // The ties come after the song line, away from the first winners, so the compiler must file them
  // by award and not by position.
  std::string table = kCeremony + "director Ethan Coen | Fargo\nactress Barbra Streisand | Funny Girl\n";
  std::string records, error;
  ASSERT_TRUE(compileAwardTable(table, 69, records, error)) << error;
  // The line ends at both sides of the text make the search match whole lines, and show the tie
  // standing where the "z" pair was.
  EXPECT_NE(records.find("\r\nFrances McDormand\r\nFargo\r\nBarbra Streisand\r\nFunny Girl\r\n"),
            std::string::npos);
  EXPECT_NE(records.find("\r\nThe English Patient\r\nEthan Coen\r\nFargo\r\n"), std::string::npos);
}

TEST(AwardTable, RefusesABrokenTableNamingTheLine) {
  struct Case {
    std::string table;
    std::string error;
  };
  const std::string head = "ceremony 69 1996\n";
  const Case cases[] = {
      {"ceremony 70 1996\n", "line 1: expected \"ceremony 69 YEAR\""},
      {"ceremony 69\n", "line 1: the ceremony needs one year"},
      {"picture A\n", "line 1: an award before the first \"ceremony\" line"},
      {head + "picture The Lord of the Rings: The Return of the King\n",
       "line 2: the title \"The Lord of the Rings: The Return of the King\" is 45 characters, "
       "more than its 32; shorten it"},
      {head + "actor Philip Seymour Hoffman | Capote\n",
       "line 2: the name \"Philip Seymour Hoffman\" is 22 characters, more than its 20; shorten it"},
      {head + "actor A | B\nactor C | D\nactor E | F\n", "line 4: too many \"actor\" lines"},
      {head + "song A | B\nsong C | D\n", "line 3: too many \"song\" lines"},
      {head + "actor Jos\xc3\xa9 Ferrer | Cyrano\n",
       "line 2: only plain printable ASCII characters may be used"},
      {head + "song z | B\n", "line 2: \"z\" cannot be a winner"},
      {head + "song Evergreen\n", "line 2: \"song\" needs \"Title | Film\""},
      {head + "actor A | \n", "line 2: an empty film"},
      {head + "picture A | B\n", "line 2: a picture is a title alone"},
      {head + "best-effects A | B\n", "line 2: unknown award \"best-effects\""},
      {head + "picture A\ndirector B | C\nactor D | E\nactress F | G\n"
              "supporting-actor H | I\nsupporting-actress J | K\nceremony 70 1997\n",
       "line 1: ceremony 69 has no \"song\" line"},
      {"# nothing but comments\n\n", "no ceremony in the table"},
  };
  for (const Case& c : cases) {
    std::string records, error;
    EXPECT_FALSE(compileAwardTable(c.table, 69, records, error)) << c.table;
    EXPECT_EQ(error, c.error) << c.table;
  }
}

TEST(AwardTable, CountsRecordsOnlyInTheDosForm) {
  EXPECT_EQ(countAwardRecords(""), 0);
  std::string record;
  // 21 lines of three bytes make one record of 63 bytes.
  for (int i = 0; i < 21; ++i) record += "x\r\n";
  EXPECT_EQ(countAwardRecords(record + record), 2);
  EXPECT_EQ(countAwardRecords(record + "x\r\n"), -1);            // a part of a record
  // The first 60 bytes are 20 whole lines, so "x\n" brings the count to 21 and only the absent CR
  // can cause the refusal.
  EXPECT_EQ(countAwardRecords(record.substr(0, 60) + "x\n"), -1);  // a line without its CR
  EXPECT_EQ(countAwardRecords(record + "x"), -1);                // no line end at all
}

}  // namespace
