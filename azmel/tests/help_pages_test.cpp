// The instruction pages' cycling and the two waits of the title screens.
#include "help_pages.h"

#include <fstream>
#include <iomanip>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game_state.h"
#include "toolkit_fixture.h"

using namespace azmel;

using namespace toolkit_test;

namespace {

// Both waits and pages read their input from the toolkit's scripted event queue, so each test
// queues its events first and then makes the blocking call.
class HelpPagesTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    // Pixel reads count from the viewport's corner, so a test that checks screen coordinates sets
    // the full 640 x 480 viewport first.
    bgi::set_viewport(93, 140, 548, 396, true);
  }
};

TEST_F(HelpPagesTest, KeysCyclePagesAndDoneReturns) {
  struct Case {
    const char* name;
    std::vector<Event> keys;
    int lastPage;
  };
  // Every list ends in d or D, the key that makes showHelpPages return. Each call starts on page 1
  // again: "next twice" goes 1, 2, 3 although the case before it ended on page 3.
  const Case cases[] = {
      {"done at once", {key('d')}, 1},
      {"prev on page 1 shows page 4", {key('p'), key('D')}, 4},
      {"next on page 4 shows page 1", {key('4'), key('n'), key('d')}, 1},
      {"3 jumps to page 3", {key('3'), key('d')}, 3},
      {"next twice", {key('N'), key('n'), key('d')}, 3},
      {"other keys are ignored", {key('x'), key('q'), key('2'), key('d')}, 2},
  };
  for (const Case& c : cases) {
    freshPointer(true);
    pointer->hidePointer();
    for (const Event& e : c.keys) fake().events.push_back(e);
    showHelpPages();
    EXPECT_EQ(screens.helpPage, c.lastPage) << c.name;
    // An empty queue shows that Done was the last event taken and that nothing ended the pages
    // early.
    EXPECT_TRUE(fake().events.empty()) << c.name;
  }
}

TEST_F(HelpPagesTest, HeaderButtonsByPointer) {
  freshPointer(true);
  // Next, Next, Prev, then Done; the pointer decides by x alone once the
  // input is taken.
  script({click(500, 150), click(490, 155), click(120, 150), click(320, 150)});
  // The page goes 1, 2, 3 and back to 2, and the click at x = 320 leaves it there.
  showHelpPages();
  EXPECT_EQ(screens.helpPage, 2);
  // A click elsewhere in the panel does nothing.
  script({click(300, 300), key('d')});
  showHelpPages();
  // Page 1 shows both that the click at y = 300, below the header, changed nothing and that page 2
  // was not carried over from the call before.
  EXPECT_EQ(screens.helpPage, 1);
  EXPECT_TRUE(fake().events.empty());
}

TEST_F(HelpPagesTest, PagesDrawWhiteWithinTheFrame) {
  freshPointer(true);
  script({key('d')});
  showHelpPages();
  bgi::set_viewport(0, 0, 639, 479, true);
  // One pixel inside the panel's corner at (93, 140); x = 92 below is one pixel outside its left
  // edge.
  EXPECT_EQ(bgi::get_pixel(94, 141), bgi::kYellow);
  EXPECT_EQ(bgi::get_pixel(300, 300), bgi::kWhite);
  EXPECT_EQ(bgi::get_pixel(92, 300), 0) << "nothing outside the panel";
}

TEST_F(HelpPagesTest, KeyboardUsageNeedsAButton) {
  freshPointer(false);
  // Ordinary keys are read and dropped; Ins (the emulated left button) ends it.
  script({key('a'), key(13), scan(kIns)});
  bgi::set_viewport(0, 0, 639, 479, true);
  showKeyboardUsage();
  EXPECT_TRUE(fake().events.empty());
  EXPECT_EQ(bgi::get_pixel(135, 300), bgi::kLightMagenta);
  EXPECT_EQ(bgi::get_pixel(145, 440), bgi::kWhite);
}

TEST_F(HelpPagesTest, ContinueLeavesTheKeyForTheNextScreen) {
  freshPointer(true);
  bgi::set_viewport(0, 0, 639, 479, true);
  script({key('b')});
  waitForContinue();
  ASSERT_EQ(fake().events.size(), 1u);
  EXPECT_EQ(fake().events.front().ascii, 'b');
  // The key left in the queue has to go, or the second wait could end on it instead of on the
  // click, which is consumed.
  fake().events.clear();
  script({click(10, 10)});
  waitForContinue();
  EXPECT_TRUE(fake().events.empty());
}

// Every fixed text of the help screens, as a player reads it, against the
// list beside this test (help_texts.txt).
TEST(HelpTexts, EveryTextIsTheOneThePagesMustShow) {
  std::ifstream file(std::string(VPC_SOURCE_DIR) + "/azmel/tests/help_texts.txt");
  ASSERT_TRUE(file) << "help_texts.txt";
  std::map<std::string, std::vector<std::string>> expected;  // screen: "x y text" lines
  std::map<std::string, std::vector<bool>> own;  // the maker's lines: only the start counts
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    std::string screen, text;
    int x = 0, y = 0;
    // A line such as page1+ 10 20 "Some text" is stored under page1 as "10 20 Some text" and
    // marked as the maker's; std::quoted keeps the spaces.
    ASSERT_TRUE(in >> screen >> x >> y >> std::quoted(text)) << line;
    const bool makers = screen.back() == '+';
    if (makers) screen.pop_back();
    expected[screen].push_back(std::to_string(x) + " " + std::to_string(y) + " " + text);
    // Pushed in step with the expected text, so one index serves both lists.
    own[screen].push_back(makers);
  }
  auto shown = [&](const std::string& screen, std::span<const HelpText> texts) {
    std::vector<std::string> lines;
    for (const HelpText& t : texts) {
      std::string l = std::to_string(t.x) + " " + std::to_string(t.y) + " " + t.text;
      const std::size_t i = lines.size();
      // A maker's line that continues past its listed start is cut to that start and compares
      // equal; a shorter or different one stays as it is and fails.
      if (i < own[screen].size() && own[screen][i] && l.size() > expected[screen][i].size() &&
          l.starts_with(expected[screen][i])) {
        l = expected[screen][i];
      }
      lines.push_back(l);
    }
    return lines;
  };
  // This local array hides the game's global of the same name within the test.
  const std::pair<std::string, std::span<const HelpText>> screens[] = {
      {"page1-subtitle", {&kInstructionSubtitle, 1}},
      {"page1-credit", {&kInstructionCredit, 1}},
      {"page1", instructionPageLines(1)},
      {"page2", instructionPageLines(2)},
      {"page3", instructionPageLines(3)},
      {"page4", instructionPageLines(4)},
      {"keyboard", keyboardUsageLines()},
      {"keyboard-heading", {&kKeyboardUsageHeading, 1}},
      {"keyboard-program", {&kKeyboardUsageProgram, 1}},
      {"keyboard-prompt", {&kKeyboardUsagePrompt, 1}},
      {"continue", {&kContinuePrompt, 1}},
  };
  // Has to come before the loop, where expected[name] would add an empty entry for an unlisted
  // screen and change the count.
  ASSERT_EQ(expected.size(), std::size(screens)) << "a screen of the list is not checked";
  for (const auto& [name, texts] : screens) {
    EXPECT_EQ(shown(name, texts), expected[name]) << name;
  }
}

}  // namespace
