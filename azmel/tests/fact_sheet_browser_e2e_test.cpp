// The fact-sheet browser of the real program: searches by person, year and
// film show the record that stepping through the ring shows.
#include <gtest/gtest.h>

#include <sstream>

#include "e2e_disk.h"

namespace {

using vpc::testkit::Image;
using vpc::testkit::RunOptions;
using vpc::testkit::RunResult;
using vpc::testkit::TempDir;

// The fact sheet box on the screen.
constexpr int kLeft = 50, kTop = 205, kRight = 590, kBottom = 425;

bool sameSheet(const Image& a, const Image& b) {
  for (int y = kTop; y <= kBottom; ++y) {
    for (int x = kLeft; x <= kRight; ++x) {
      if (!(a.at(x, y) == b.at(x, y))) return false;
    }
  }
  return true;
}

// Builds a script of steps one second apart, opening the browser first.
class Steps {
 public:
  Steps() { add("press Space").add("press F"); }
  Steps& add(const std::string& what) {
    text_ << "at " << t_ << " " << what << "\n";
    t_ += 1.0;
    return *this;
  }
  Steps& search(const char* key, const std::string& typed) {
    add(std::string("press ") + key);
    if (!typed.empty()) add("type \"" + typed + "\"");
    return add("press Enter");
  }
  Steps& shot(const std::string& name) { return add("shot " + name + ".png"); }
  std::string finish() {
    add("press Q").add("press Q").add("press Space");
    return text_.str();
  }

 private:
  std::ostringstream text_;
  double t_ = 1.0;
};

class FactSheetBrowser : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(azmel_e2e::makeDisk(dir_)); }
  RunResult play(const std::string& script) {
    RunOptions options;
    options.script = script;
    options.limit_seconds = 200;
    return vpc::testkit::run(azmel_e2e::program(), dir_, options);
  }
  TempDir dir_;
};

TEST_F(FactSheetBrowser, SearchesFindWhatSteppingFinds) {
  Steps searches;
  searches.shot("first")
      .search("P", "john Ford")  // the first letter is raised
      .shot("person")
      .search("P", "john ford")  // later letters are not: nothing changes
      .shot("nobody")
      .search("Y", "1939")
      .shot("year")
      .search("M", "Casablanca")
      .shot("movie")
      .search("M", "casablanca")  // films keep their case
      .shot("nomovie")
      .search("Y", "1800")  // an unknown year shows the last record
      .shot("noyear")
      .add("press Left")
      .shot("prev")
      .add("press Right")
      .add("press Right")
      .shot("wrapped")
      .search("Y", "")  // an empty year too
      .shot("emptyyear");
  const RunResult found = play(searches.finish());
  ASSERT_TRUE(found.ok()) << vpc::testkit::describe(found);

  Steps stepping;
  stepping.shot("r1");
  for (int n = 2; n <= 16; ++n) {
    stepping.add(n % 2 ? "press Right" : "type \"M\"");  // both step on with a mouse driver
    if (n == 8 || n == 12 || n == 16) stepping.shot("r" + std::to_string(n));
  }
  for (int n = 15; n >= 1; --n) stepping.add(n % 2 ? "press Left" : "type \"K\"");
  stepping.add("press Left").shot("r68").add("press Left").shot("r67");
  const RunResult stepped = play(stepping.finish());
  ASSERT_TRUE(stepped.ok()) << vpc::testkit::describe(stepped);

  const std::pair<const char*, const char*> same[] = {
      {"first", "r1"},   {"person", "r8"},     {"nobody", "r8"},  {"year", "r12"},
      {"movie", "r16"},  {"nomovie", "r16"},   {"noyear", "r68"}, {"prev", "r67"},
      {"wrapped", "r1"}, {"emptyyear", "r68"},
  };
  for (const auto& [shown, expected] : same) {
    const Image a = found.shot(std::string(shown) + ".png");
    const Image b = stepped.shot(std::string(expected) + ".png");
    ASSERT_TRUE(a.valid() && b.valid()) << shown;
    EXPECT_TRUE(sameSheet(a, b)) << shown << " should look like " << expected;
  }
  // Different records do look different.
  EXPECT_FALSE(sameSheet(stepped.shot("r8.png"), stepped.shot("r12.png")));
  EXPECT_FALSE(sameSheet(stepped.shot("r1.png"), stepped.shot("r68.png")));
  // Around the sheet: the background picture and the white box.
  const Image first = found.shot("first.png");
  EXPECT_EQ(first.at(20, 20), azmel_e2e::ega(azmel_e2e::kFactsColour));
  EXPECT_EQ(first.at(300, 300), azmel_e2e::ega(15));
}

}  // namespace
