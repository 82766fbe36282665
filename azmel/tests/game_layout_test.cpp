// Every text the real award table puts on a screen fits the place it is drawn in.
#include "answers.h"
#include "award_fixture.h"
#include "fact_sheet.h"
#include "questions.h"
#include "toolkit_fixture.h"

using namespace azmel;

namespace {

class GameLayout : public toolkit_test::ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    ASSERT_EQ(loadRealTable(), kRecordCount);
    fillCategoryNames();
  }
  static void style(int font, int size, int mx, int dx, int my, int dy) {
    bgi::set_text_style(font, bgi::kHorizDir, size);
    bgi::set_user_char_size(mx, dx, my, dy);
  }
  static int width(const std::string& text) { return bgi::text_width(text.c_str()); }
};

TEST_F(GameLayout, QuestionsAndAnswersFitTheQuestionPanel) {
  // The white area of the question panel ends at x = 450.
  for (int type = 1; type <= kQuestionTypeCount; ++type) {
    for (int n = firstQuestionRecord(type); n <= lastQuestionRecord(type); ++n) {
      ASSERT_TRUE(generateQuestionFor(type, n));
      std::string line1, line2;
      splitQuestionText(questions.current.questionLead, questions.current.questionTail, &line1,
                        &line2);
      style(bgi::kSmallFont, 6, 3, 2, 2, 1);
      ASSERT_GT(width(line1), 0);
      EXPECT_LE(21 + width(line1), 450) << type << "/" << n << ": " << line1;
      EXPECT_LE(21 + width(line2), 450) << type << "/" << n << ": " << line2;
      for (int s = 1; s <= 4; ++s) {
        EXPECT_LE(46 + width(questions.current.answers[s]), 450)
            << type << "/" << n << ": " << questions.current.answers[s];
      }
    }
  }
}

TEST_F(GameLayout, FactSheetLinesFitTheBox) {
  bgi::set_text_style(bgi::kSmallFont, bgi::kHorizDir, 5);
  ASSERT_GT(width("Picture: "), 0);
  for (int n = 1; n <= kRecordCount; ++n) {
    const std::vector<std::string> lines = factSheetLines(n);
    // Eight lines (a year with one shared award) still end above the
    // ceremony's name at the bottom; a ninth would run into it.
    EXPECT_LE(lines.size(), 8u) << n;
    for (const std::string& line : lines) EXPECT_LE(5 + width(line), 540) << n << ": " << line;
  }
}

TEST_F(GameLayout, CategoryNamesFitBesideTheWheelsAndButtons) {
  for (int c = 1; c <= kCategoryCount; ++c) {
    // The panel legend ends where player 1's wheel begins (x = 295).
    style(bgi::kSmallFont, 4, 3, 2, 2, 1);
    EXPECT_LE(100 + width(questions.categoryNames[c]), 295) << questions.categoryNames[c];
    // The setup screen's names end before the colour buttons (x = 195).
    style(bgi::kSmallFont, 6, 5, 4, 5, 4);
    EXPECT_LE(70 + width(questions.categoryNames[c]), 195) << questions.categoryNames[c];
  }
}

}  // namespace
