/*
 * Checks that the keystroke ring holds at most fifteen entries, returns them in the order they
 * were pushed, and refuses a push when full instead of overwriting the oldest.
 */
#include "bios_key_buffer.h"

#include <gtest/gtest.h>

namespace vpc::detail {
namespace {

TEST(BiosKeyBuffer, KeepsOrderAndDropsKeystrokesBeyondFifteen) {
  BiosKeyBuffer b;
  for (int i = 0; i < 20; ++i) EXPECT_EQ(b.push({uint8_t('a' + i), uint8_t(i)}), i < 15) << i;
  EXPECT_EQ(b.size(), 15);
  Keystroke k;
  ASSERT_TRUE(b.peek(&k));
  EXPECT_EQ(k.ascii, 'a');
  ASSERT_TRUE(b.pop(&k));
  EXPECT_EQ(k.ascii, 'a');
  // One slot freed: exactly one more fits, after the fourteen still waiting.
  EXPECT_TRUE(b.push({'z', 0}));
  EXPECT_FALSE(b.push({'y', 0}));
  std::string order;
  while (b.pop(&k)) order += char(k.ascii);
  EXPECT_EQ(order, "bcdefghijklmnoz");
  EXPECT_TRUE(b.empty());
  EXPECT_FALSE(b.pop(&k));
}

TEST(BiosKeyBuffer, WrapsRoundItsRingAndClears) {
  BiosKeyBuffer b;
  Keystroke k;
  // Forty keystrokes pass through a buffer that holds fifteen, so storage is reused while at most
  // one entry waits.
  for (int round = 0; round < 40; ++round) {
    ASSERT_TRUE(b.push({uint8_t(round), 1}));
    ASSERT_TRUE(b.pop(&k));
    EXPECT_EQ(k.ascii, round);
  }
  b.push({1, 1});
  b.clear();
  EXPECT_TRUE(b.empty());
}

}  // namespace
}  // namespace vpc::detail
