#include "picshow.h"

#include <gtest/gtest.h>
#include <vpc/clock.h>

#include "wait_clock.h"

TEST(PicshowMode, OnlyExactlyOneChoosesTheSixteenColourMode) {
  struct Case {
    const char* flag;
    int mode;
  };
  const Case cases[] = {{"1", 18}, {"01", 19}, {"2", 19}, {"", 19}, {"1 ", 19}, {nullptr, 19}};
  for (const Case& c : cases) EXPECT_EQ(modeForFlag(c.flag), c.mode) << (c.flag ? c.flag : "none");
}

TEST(PicshowWait, TicksCountOnAcrossMidnight) {
  const uint32_t day = vpc::kTicksPerDay;
  struct Case {
    uint32_t start, now, elapsed;
  };
  const Case cases[] = {
      {100, 100, 0},      {100, 140, 40},    {day - 10, day - 1, 9}, {day - 10, 0, 10},
      {day - 10, 29, 39}, {day - 1, 39, 40}, {0xFFF0, 0x10030, 64},  // the low 16 bits wrapping is
                                                                     // no midnight
  };
  for (const Case& c : cases)
    EXPECT_EQ(ticksBetween(c.start, c.now), c.elapsed) << c.start << "->" << c.now;
}
