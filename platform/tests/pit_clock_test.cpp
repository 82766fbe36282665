/*
 * Checks the conversions between platform microseconds, PIT counts and BIOS ticks of 65536 counts,
 * then the faster user tick derived from them. A clock needs start_at before it is read, and a
 * UserTick needs set_rate with the current PIT count before due is asked. Expected values are
 * whole ticks, rounded down.
 */
#include "pit_clock.h"

#include <gtest/gtest.h>

#include "vpc/clock.h"

namespace vpc::detail {
namespace {

TEST(PitClock, BiosTicksRunAt18Point2065PerSecond) {
  PitClock c;
  c.start_at(0, 0);
  EXPECT_EQ(c.ticks_since_start_of_day(1'000'000), 18u);
  EXPECT_EQ(c.ticks_since_start_of_day(3600'000'000ull), 65543u);  // 3600 * 18.2065
  // The BIOS day of kTicksPerDay ticks ends 0.15 s before midnight.
  EXPECT_NEAR(double(c.us_for_pit(uint64_t(kTicksPerDay) * 65536)) / 1e6, 86399.853, 0.001);
  EXPECT_NEAR(kTicksPerSecond, 18.2065, 1e-4);
}

TEST(PitClock, StartTimeOfDaySetsTheCount) {
  PitClock c;
  c.start_at(12 * 3600, 0);
  EXPECT_EQ(c.ticks_since_start_of_day(0), 786521u);  // noon: 43200 * 1193182 / 65536
}

TEST(PitClock, UsForPitIsTheFirstMicrosecondReachingTheCount) {
  PitClock c;
  c.start_at(5, 123456);
  for (uint64_t p : {c.start_pit + 1, c.start_pit + 65536, c.start_pit + 1193182 * 7 + 3}) {
    uint64_t us = c.us_for_pit(p);
    // One microsecond spans about 1.19 counts, so some counts are stepped over; the result may
    // land past p, but the microsecond before must fall short of it.
    EXPECT_GE(c.pit_at(us), p);
    EXPECT_LT(c.pit_at(us - 1), p);
  }
}

TEST(PitClock, StaysExactFarBeyondTheProductsRange) {
  PitClock c;
  c.start_at(5, 123456);
  // 1000 days of platform time: us * kPitHz alone would be past 2^64.
  const uint64_t us = 1000ull * 86400 * 1000000 + 654321;
  const unsigned __int128 exact = (unsigned __int128)us * kPitHz / 1000000;
  EXPECT_EQ(c.pit_at(us), c.start_pit + uint64_t(exact));
  const uint64_t p = c.pit_at(us) + 1;
  const uint64_t first = c.us_for_pit(p);
  EXPECT_GE(c.pit_at(first), p);
  EXPECT_LT(c.pit_at(first - 1), p);
  // Every microsecond adds at least one count, so the next count is reached by us + 1.
  EXPECT_LT(first - us, 2u);
}

TEST(UserTick, RaisedRateGivesThatManyTicksPerBiosTick) {
  PitClock c;
  c.start_at(0, 0);
  // 10 s are 182.065 BIOS ticks.
  const std::pair<int, uint64_t> cases[] = {{1, 182}, {2, 364}, {8, 1456}, {16, 2913}};
  for (auto [rate, ticks] : cases) {
    UserTick u;
    u.set_rate(rate, c.pit_at(0));
    // The rate is applied before rounding down: at 16 the result is 2913, where 16 times the
    // rounded 182 would give 2912.
    EXPECT_EQ(u.due(c.pit_at(10'000'000)), ticks) << rate;
  }
}

TEST(UserTick, AtRateOneFollowsTheBiosTick) {
  PitClock c;
  c.start_at(100, 0);
  UserTick u;
  // 100 s is 1820.65 ticks, so the rate is set in mid-tick and still has to step together with the
  // BIOS count.
  u.set_rate(1, c.pit_at(0));
  const uint64_t t0 = c.ticks_since_start_of_day(0);
  for (uint64_t us = 0; us < 2'000'000; us += 997)
    EXPECT_EQ(u.due(c.pit_at(us)), c.ticks_since_start_of_day(us) - t0) << us;
}

TEST(UserTick, RateChangeMidTickAlignsToTheBiosTickAndOwesNothing) {
  PitClock c;
  c.start_at(0, 0);
  UserTick u;
  const uint64_t p = 65536 * 3 + 40000;  // 61% into a BIOS tick
  u.set_rate(8, p);
  EXPECT_EQ(u.base_pit, 65536u * 3);
  EXPECT_EQ(u.delivered, 4u);  // 40000 * 8 / 65536
  // The count runs from base_pit and includes those already delivered, so 4 of these 8 are still
  // to come.
  EXPECT_EQ(u.due(65536 * 4), 8u);
  // At rate 8 a user tick lasts 8192 counts, and 5 * 8192 = 40960.
  EXPECT_EQ(u.pit_of(5), 65536u * 3 + 40960);
}

}  // namespace
}  // namespace vpc::detail
