// Start-up without a usable award database stops before the main menu.
#include <gtest/gtest.h>

#include <filesystem>

#include "award_fixture.h"
#include "e2e_disk.h"

using namespace azmel;

namespace {

using vpc::testkit::RunOptions;
using vpc::testkit::RunResult;
using vpc::testkit::TempDir;

std::string firstLines(const std::string& text, int n) {
  std::size_t pos = 0;
  for (int i = 0; i < n; ++i) pos = text.find('\n', pos) + 1;
  return text.substr(0, pos);
}

// Every ceremony in the same year: no year question has four answers.
std::string sameYearEverywhere(const std::string& text) {
  std::string out;
  std::size_t pos = 0;
  for (int line = 0; pos < text.size(); ++line) {
    const std::size_t end = text.find('\n', pos) + 1;
    out += line % kLinesPerRecord == 0 ? std::string("1950\r\n") : text.substr(pos, end - pos);
    pos = end;
  }
  return out;
}

TEST(AwardDatabaseStartUp, StopsWithOneLineForEachFault) {
  const std::string real = realDatabaseBytes();
  struct Case {
    const char* what;
    std::string bytes;  // empty: no file at all
    const char* message;
    bool folder = false;  // a folder of that name instead
  };
  const Case cases[] = {
      {"missing", "", "Can not open azmel_bp.dat, aborting ...\n"},
      {"short", firstLines(real, 40 * kLinesPerRecord + 3),
       "azmel_bp.dat is short: 40 of 68 records, aborting ...\n"},
      {"empty", std::string("\r\n"), "azmel_bp.dat is short: 0 of 68 records, aborting ...\n"},
      {"damaged", sameYearEverywhere(real),
       "azmel_bp.dat is damaged: too few different answers for record 1, aborting ...\n"},
      {"a folder", "", "Can not open azmel_bp.dat, aborting ...\n", true},
  };
  for (const Case& c : cases) {
    TempDir dir;
    ASSERT_TRUE(azmel_e2e::makeDisk(dir));
    std::filesystem::remove(dir.file("azmel_bp.dat"));
    if (!c.bytes.empty()) {
      ASSERT_TRUE(dir.write("azmel_bp.dat", c.bytes));
    }
    if (c.folder) {
      ASSERT_TRUE(dir.write("azmel_bp.dat/inside", "x"));
    }
    // The program runs from the scratch folder, so that it cannot fall back on
    // the database beside the built program.
    ASSERT_TRUE(dir.copy_from(azmel_e2e::program(), "azmel"));
    std::filesystem::permissions(dir.file("azmel"), std::filesystem::perms::owner_all);
    RunOptions options;
    options.script = "at 1.0 press Space\nat 2.0 shot menu.png\nat 3.0 press Q\n";
    options.limit_seconds = 30;
    options.timeout_seconds = 120;
    const RunResult r = vpc::testkit::run(dir.file("azmel"), dir, options);
    EXPECT_EQ(r.exit_code, 1) << c.what << "\n" << vpc::testkit::describe(r);
    EXPECT_EQ(r.err, c.message) << c.what;
    EXPECT_EQ(r.out, "") << c.what;
    EXPECT_FALSE(r.shot("menu.png").valid()) << c.what << ": the main menu was reached";
  }
}

}  // namespace
