#include "engine/level_end.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Expected {
  int level;
  uint16_t fired, missed;
  int32_t total;
  const char* title;
  const char* hit;
  const char* bonus;
  int colour;
};

TEST(LevelEnd, StatisticsScreenTextsAndNumbers) {
  const Expected cases[] = {
      {0, 12, 5, 1234, "LEVEL 1 COMPLETED", "7", "500", 255},
      {1, 0, 0, 1000, "LEVEL 2 COMPLETED", "0", "1000", 5},
      {2, 300, 300, 99999, "LEVEL 3 COMPLETED", "0", "1500", 255},
      {3, 65535, 1, 2000, "LEVEL 4 COMPLETED", "65534", "2000", 255},
      {4, 40, 10, 123456789, "LEVEL 5 COMPLETED", "30", "3000", 255},
  };
  for (const Expected& e : cases) {
    SCOPED_TRACE(e.level);
    StatScreen s = levelEndScreen(e.level, e.fired, e.missed, e.total);
    struct Line {
      std::string text;
      int x, y;
    };
    const Line lines[] = {
        {e.title, 110, 10},
        {"Bullets fired:", 40, 50},
        {std::to_string(e.fired), 130, 50},
        {"Bullets Hit:", 40, 60},
        {e.hit, 130, 60},
        {"BONUS:", 40, 70},
        {e.bonus, 130, 70},
        {"Total score:", 40, 80},
        {std::to_string(e.total), 130, 80},
        {"PRESS SPACE TO CONTINUE", 90, 180},
    };
    for (size_t i = 0; i < s.size(); ++i) {
      EXPECT_EQ(s[i].text, lines[i].text) << "line " << i;
      EXPECT_EQ(s[i].x, lines[i].x) << "line " << i;
      EXPECT_EQ(s[i].y, lines[i].y) << "line " << i;
    }
    EXPECT_EQ(levelEndColour(e.level), e.colour);
  }
}

TEST(LevelEnd, BonusPerLevel) {
  const int32_t bonus[] = {500, 1000, 1500, 2000, 3000, 0};
  for (int level = 0; level < 6; ++level) EXPECT_EQ(levelBonusFor(level), bonus[level]);
}

}  // namespace
