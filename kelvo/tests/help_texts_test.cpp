// Every text of the help pages against the list beside this test
// (help_texts.txt), so that no change to the code alters what a player reads.
#include <gtest/gtest.h>

#include <fstream>
#include <iomanip>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "front/help_pages.h"

using namespace kelvo;

namespace {

TEST(KelvoHelpTexts, EveryPageShowsItsTextsVerbatim) {
  std::ifstream file(std::string(VPC_SOURCE_DIR) + "/kelvo/tests/help_texts.txt");
  ASSERT_TRUE(file) << "help_texts.txt";
  std::map<int, std::vector<std::string>> expected;  // page 1..6: "x y colour text" lines
  std::map<int, std::vector<bool>> own;              // the maker's lines: only the start counts
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    std::string page, text;
    int x = 0, y = 0, colour = 0;
    ASSERT_TRUE(in >> page >> x >> y >> colour >> std::quoted(text)) << line;
    const bool makers = page.back() == '+';
    const int number = std::stoi(page);
    expected[number].push_back(std::to_string(x) + " " + std::to_string(y) + " " +
                               std::to_string(colour) + " " + text);
    own[number].push_back(makers);
  }
  ASSERT_EQ(expected.size(), static_cast<std::size_t>(kHelpPageCount));
  for (int page = 1; page <= kHelpPageCount; ++page) {
    std::vector<std::string> shown;
    for (const HelpLine& l : helpPageLines(page - 1)) {
      std::string s = std::to_string(l.x) + " " + std::to_string(l.y) + " " +
                      std::to_string(l.colour) + " " + l.text;
      const std::size_t i = shown.size();
      if (i < own[page].size() && own[page][i] && s.size() > expected[page][i].size() &&
          s.starts_with(expected[page][i])) {
        s = expected[page][i];
      }
      shown.push_back(s);
    }
    EXPECT_EQ(shown, expected[page]) << "page " << page;
  }
}

}  // namespace
