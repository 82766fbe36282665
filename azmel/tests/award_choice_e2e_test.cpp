// The real program with either award database: --awards=all browses the
// ceremonies to the latest, the classic file stays the default, and the setup
// screen shows which one is in use.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <map>
#include <sstream>

#include "e2e_disk.h"

namespace {

using vpc::testkit::Image;
using vpc::testkit::RunOptions;
using vpc::testkit::RunResult;
using vpc::testkit::TempDir;

constexpr int kLeft = 50, kTop = 205, kRight = 590, kBottom = 425;  // the fact sheet

bool sameArea(const Image& a, const Image& b, int left, int top, int right, int bottom) {
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      if (!(a.at(x, y) == b.at(x, y))) return false;
    }
  }
  return true;
}
bool sameSheet(const Image& a, const Image& b) {
  return sameArea(a, b, kLeft, kTop, kRight, kBottom);
}

// A script of steps one second apart.
class Steps {
 public:
  Steps& add(const std::string& what) {
    text_ << "at " << t_ << " " << what << "\n";
    t_ += 1.0;
    return *this;
  }
  Steps& search(const char* key, const std::string& typed) {
    return add(std::string("press ") + key).add("type \"" + typed + "\"").add("press Enter");
  }
  Steps& shot(const std::string& name) { return add("shot " + name + ".png"); }
  std::string text() const { return text_.str(); }

 private:
  std::ostringstream text_;
  double t_ = 1.0;
};

// The screenshots of one run, read before the next run of the folder replaces them.
using Shots = std::map<std::string, Image>;

class AwardChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(azmel_e2e::makeDisk(dir_));
    ASSERT_TRUE(dir_.copy_from(std::string(VPC_DISK_DIR) + "/azmel_all.dat"));
  }
  Shots play(const std::vector<std::string>& args, const Steps& steps,
             std::initializer_list<const char*> names) {
    RunOptions options;
    options.args = args;
    options.script = steps.text();
    options.limit_seconds = 120;
    const RunResult r = vpc::testkit::run(azmel_e2e::program(), dir_, options);
    EXPECT_TRUE(r.ok()) << vpc::testkit::describe(r);
    Shots shots;
    for (const char* name : names) {
      shots[name] = r.shot(std::string(name) + ".png");
      EXPECT_TRUE(shots[name].valid()) << name;
    }
    return shots;
  }
  // Opens the browser, looks round the ends of the ring and searches years.
  Shots browse(const std::vector<std::string>& args) {
    Steps s;
    s.add("press Space").add("press F").shot("first");
    s.add("press Left").shot("last");
    s.add("press Right").shot("wrapped");
    s.search("Y", "1995").shot("y1995");
    s.search("Y", "2024").shot("y2024");
    s.search("Y", "1800").shot("noyear");
    s.add("press Q").add("press Q").add("press Space");
    return play(args, s, {"first", "last", "wrapped", "y1995", "y2024", "noyear"});
  }
  TempDir dir_;
};

TEST_F(AwardChoice, AllShowsTheLatestCeremonyAtTheEndOfTheRing) {
  Shots all = browse({"--awards=all"});
  Shots classic = browse({});
  Shots named = browse({"--awards=classic"});
  if (HasFailure()) return;
  // With every ceremony: Prev from the first shows the 97th (2024), Next
  // from there wraps to the first, and 1995 is the 68th, no longer the last.
  EXPECT_TRUE(sameSheet(all["first"], classic["first"]));
  EXPECT_TRUE(sameSheet(all["wrapped"], all["first"]));
  EXPECT_TRUE(sameSheet(all["last"], all["y2024"]));
  EXPECT_TRUE(sameSheet(all["noyear"], all["last"]));
  EXPECT_TRUE(sameSheet(all["y1995"], classic["last"]));
  EXPECT_FALSE(sameSheet(all["last"], classic["last"]));
  // The classic table ends with 1995, and a year it lacks shows that.
  EXPECT_TRUE(sameSheet(classic["y2024"], classic["last"]));
  EXPECT_TRUE(sameSheet(classic["wrapped"], classic["first"]));
  // Naming the classic file is the default.
  for (const char* name : {"first", "last", "y1995", "y2024"}) {
    EXPECT_TRUE(sameSheet(named[name], classic[name])) << name;
  }
}

TEST_F(AwardChoice, TheSetupScreenShowsTheChoice) {
  Steps s;
  s.add("press Space").add("press B").add("press 2").add("press S").shot("setup");
  s.add("press O").add("press Q").add("press Y").add("press Q").add("press Space");
  Shots all = play({"o", "--awards=all"}, s, {"setup"});
  Shots classic = play({"o"}, s, {"setup"});
  if (HasFailure()) return;
  // The same screen but for the line naming the database.
  EXPECT_FALSE(sameArea(all["setup"], classic["setup"], 0, 0, 639, 479));
  EXPECT_TRUE(sameArea(all["setup"], classic["setup"], 0, 0, 639, 330));
}

TEST_F(AwardChoice, BadChoicesEndWithAMessage) {
  struct Case {
    std::vector<std::string> args;
    bool removeAll;
    int exitCode;
    const char* out;
    const char* err;
  };
  const Case cases[] = {
      {{"--awards=some"}, false, 2, "", "azmel: --awards takes all or classic, not \"some\"\n"},
      {{"--awards"}, false, 2, "", "azmel: --awards takes all or classic, not \"\"\n"},
      {{"--awards=all"}, true, 1, "", "Can not open azmel_all.dat, aborting ...\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    ASSERT_TRUE(azmel_e2e::makeDisk(dir));
    if (!c.removeAll) {
      ASSERT_TRUE(dir.copy_from(std::string(VPC_DISK_DIR) + "/azmel_all.dat"));
    }
    // Run from the scratch folder, so that the built disk's files are out of reach.
    ASSERT_TRUE(dir.copy_from(azmel_e2e::program(), "azmel"));
    std::filesystem::permissions(dir.file("azmel"), std::filesystem::perms::owner_all);
    RunOptions options;
    options.args = c.args;
    options.script = "at 1.0 press Space\nat 2.0 shot menu.png\nat 3.0 press Q\n";
    options.limit_seconds = 30;
    options.timeout_seconds = 20;
    const RunResult r = vpc::testkit::run(dir.file("azmel"), dir, options);
    EXPECT_EQ(r.exit_code, c.exitCode) << vpc::testkit::describe(r);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    EXPECT_FALSE(r.shot("menu.png").valid()) << "the main menu was reached";
  }
}

}  // namespace
