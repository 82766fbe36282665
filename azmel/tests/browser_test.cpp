#include "browser.h"

#include <gtest/gtest.h>

#include "award_fixture.h"

using namespace azmel;

namespace {

TEST(Browser, KeysStandForButtons) {
  struct Case {
    int code, pointerX;
    BrowserAction action;
  };
  const Case cases[] = {
      {80, 0, BrowserAction::person},  // P, and Down arrow with a mouse driver
      {112, 0, BrowserAction::person},
      {77, 0, BrowserAction::next},  // M, and Right arrow
      {89, 0, BrowserAction::year},
      {121, 0, BrowserAction::year},
      {81, 0, BrowserAction::quit},
      {113, 0, BrowserAction::quit},  // Q, and Page Down
      {109, 0, BrowserAction::movie},
      {75, 0, BrowserAction::prev},  // K, and Left arrow
      // Any other input goes by the pointer.
      {-1, 60, BrowserAction::prev},
      {-1, 135, BrowserAction::prev},
      {-1, 136, BrowserAction::person},
      {'x', 225, BrowserAction::person},
      {-1, 226, BrowserAction::year},
      {-1, 315, BrowserAction::year},
      {-1, 316, BrowserAction::movie},
      {-1, 405, BrowserAction::movie},
      {-1, 406, BrowserAction::next},
      {-1, 495, BrowserAction::next},
      {-1, 496, BrowserAction::quit},
      {-1, 580, BrowserAction::quit},
      {-1, 59, BrowserAction::none},
      {-1, 581, BrowserAction::none},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(browserActionAt(browserPositionFor(c.code, c.pointerX)), c.action)
        << c.code << " at " << c.pointerX;
  }
}

TEST(Browser, WhichInputEndsTheWait) {
  // Listed keys anywhere; anything else only over the button row.
  EXPECT_TRUE(browserInputTaken('y', 0, 0));
  EXPECT_TRUE(browserInputTaken(75, 600, 10));
  EXPECT_FALSE(browserInputTaken('x', 300, 200));
  EXPECT_FALSE(browserInputTaken(-1, 300, 439));
  EXPECT_TRUE(browserInputTaken(-1, 60, 440));
  EXPECT_TRUE(browserInputTaken('x', 580, 480));
  EXPECT_FALSE(browserInputTaken(-1, 581, 460));
  EXPECT_FALSE(browserInputTaken(-1, 59, 460));
  // Only a lower-case m opens the Movie search; Y and y both search by year.
  EXPECT_EQ(browserActionAt(browserPositionFor('M', 0)), BrowserAction::next);
  EXPECT_EQ(browserActionAt(browserPositionFor('m', 0)), BrowserAction::movie);
}

TEST(Browser, StepsRoundTheRing) {
  RestoreAwardChoice restore;
  for (int last : {68, 97, 255}) {
    awards.count = last;
    EXPECT_EQ(previousRecord(1), last);
    EXPECT_EQ(previousRecord(2), 1);
    EXPECT_EQ(followingRecord(last), 1);
    EXPECT_EQ(followingRecord(last - 1), last);
    EXPECT_EQ(followingRecord(67), 68);
  }
}

TEST(Browser, SearchesOfTheFullTable) {
  RestoreAwardChoice restore;
  ASSERT_EQ(loadAllTable(), 97);
  struct Case {
    int (*search)(const std::string&);
    const char* typed;
    int record;
  };
  const Case cases[] = {
      {findYear, "1995", 68},  // no longer the last record
      {findYear, "1996", 69},
      {findYear, "2023", 96},
      {findYear, "2024", 97},
      {findYear, "1800", 97},  // no match shows the last record
      {findYear, "", 97},
      {findPerson, "frances McDormand", 69},  // first of her three wins
      {findPerson, "Mikey Madison", 97},
      {findPerson, "Daniel Scheinert", 0},  // tie winners are still not searched
      {findPerson, "John Ford", 8},
      {findMovie, "Anora", 97},
      {findMovie, "The Brutalist", 97},
      {findMovie, "Everything Everywhere", 95},
      {findMovie, "Barbie", 0},  // song films are still not searched
  };
  for (const Case& c : cases) EXPECT_EQ(c.search(c.typed), c.record) << c.typed;
}

TEST(Browser, Searches) {
  ASSERT_EQ(loadRealTable(), kRecordCount);
  struct Case {
    int (*search)(const std::string&);
    const char* typed;
    int record;
  };
  const Case cases[] = {
      {findPerson, "John Ford", 8},       // first of his four wins
      {findPerson, "john Ford", 8},       // the first letter is raised
      {findPerson, "John ford", 0},       // later letters must match
      {findPerson, "Walter Brennan", 9},  // supporting winners count
      {findPerson, "Hattie McDaniel", 12},
      {findPerson, "Katharine Hepburn", 6},
      {findPerson, "Barbra Streisand", 0},  // tie winners are not searched
      {findPerson, "Jerome Robbins", 0},
      {findPerson, "Frank Capra ", 0},
      {findPerson, "", 0},
      {findYear, "1939", 12},
      {findYear, "1927/28", 1},
      {findYear, "1995", 68},
      {findYear, "1800", 68},  // no match shows the last record
      {findYear, "", 68},
      {findMovie, "Casablanca", 16},
      {findMovie, "casablanca", 0},  // no case change for films
      {findMovie, "Gone with the Wind", 12},
      {findMovie, "Mrs. Miniver", 15},
      {findMovie, "Kentucky", 11},         // supporting actor's film
      {findMovie, "Funny Girl", 0},        // tie films are not searched
      {findMovie, "The Gay Divorcee", 0},  // nor song films
      {findMovie, "z", 0},                 // the no-entry mark is no title
      {findMovie, "", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.search(c.typed), c.record) << c.typed;
}

}  // namespace
