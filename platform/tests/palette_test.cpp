/*
 * Checks the colour path from a pixel's index to the screen: the attributes pick a DAC entry,
 * whose three 6-bit components are then widened to 8 bits.
 */
#include "palette.h"

#include <gtest/gtest.h>

namespace vpc::detail {
namespace {

using C = std::array<uint8_t, 3>;

TEST(Palette, SixBitComponentsSpanTheFullEightBitRange) {
  // Shifting left by 2 alone would end at 252; here 63 has to reach 255, and 32 gives 130 rather
  // than 128.
  const std::pair<int, int> cases[] = {{0, 0}, {63, 255}, {32, 130}, {1, 4}, {21, 85}, {42, 170}};
  for (auto [in, out] : cases) EXPECT_EQ(dac_to_8bit(uint8_t(in)), out) << in;
  EXPECT_EQ(dac_to_xrgb({63, 0, 21}), 0xFFFF0055u);
}

TEST(Palette, EgaValuesGiveTwoThirdAndOneThirdComponents) {
  EXPECT_EQ(ega_colour(0), (C{0, 0, 0}));
  EXPECT_EQ(ega_colour(63), (C{63, 63, 63}));
  EXPECT_EQ(ega_colour(4), (C{42, 0, 0}));
  EXPECT_EQ(ega_colour(32), (C{21, 0, 0}));
  // 20 is 16 + 4: bit 2 gives red its 42 and bit 4 gives green its 21.
  EXPECT_EQ(ega_colour(20), (C{42, 21, 0}));   // brown
  // 57 is 32 + 16 + 8 + 1: 21 on each component, and bit 0 adds 42 to blue.
  EXPECT_EQ(ega_colour(57), (C{21, 21, 63}));  // light blue
}

TEST(Palette, ModeEighteenShowsTheSixteenColoursThroughTheAttributes) {
  Dac dac;
  Attributes attr;
  default_dac(18, dac);
  default_attributes(attr);
  const C expected[16] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                          {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                          {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                          {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(dac[attr[i]], expected[i]) << i;
  // The byte-a-pixel modes give the same sixteen directly, then greys.
  default_dac(19, dac);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(dac[i], expected[i]) << i;
  EXPECT_EQ(dac[16], (C{0, 0, 0}));
  EXPECT_EQ(dac[31], (C{63, 63, 63}));
}

}  // namespace
}  // namespace vpc::detail
