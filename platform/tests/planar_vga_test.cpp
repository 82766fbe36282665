#include "planar_vga.h"

#include <gtest/gtest.h>

namespace vpc::detail {
namespace {

TEST(PlanarVga, BitMaskReadsBackAsWritten) {
  PlanarVga v;
  v.write_graphics(8, 1);
  EXPECT_EQ(v.read_graphics(8), 1);
  v.write_graphics(8, 255);
  EXPECT_EQ(v.read_graphics(8), 255);
  v.write_sequencer(2, 5);
  EXPECT_EQ(v.read_sequencer(2), 5);
}

TEST(PlanarVga, MapMaskSelectsThePlanesWritten) {
  PlanarVga v;
  v.write_sequencer(2, 1 << 2);
  v.write(100, 0xA5);
  for (int p = 0; p < 4; ++p) EXPECT_EQ(v.plane(p)[100], p == 2 ? 0xA5 : 0x00) << p;
  v.write_sequencer(2, 0x0F);
  v.write(101, 0x3C);
  for (int p = 0; p < 4; ++p) EXPECT_EQ(v.plane(p)[101], 0x3C) << p;
}

TEST(PlanarVga, BitMaskKeepsLatchedBitsFromTheLastRead) {
  PlanarVga v;
  for (int p = 0; p < 4; ++p) v.plane(p)[7] = 0xF0;
  v.read(7);  // loads the latches
  v.write_graphics(8, 0x0F);
  v.write(7, 0xFF);
  for (int p = 0; p < 4; ++p) EXPECT_EQ(v.plane(p)[7], 0xFF) << p;
  // Without a read first, the unmasked bits come from stale latches.
  v.read(9);  // zeros
  v.write_graphics(8, 0x81);
  v.write(7, 0xFF);
  EXPECT_EQ(v.plane(0)[7], 0x81);
}

TEST(PlanarVga, ReadMapChoosesThePlaneRead) {
  PlanarVga v;
  for (int p = 0; p < 4; ++p) v.plane(p)[3] = uint8_t(0x10 + p);
  for (int p = 0; p < 4; ++p) {
    v.write_graphics(4, uint8_t(p));
    EXPECT_EQ(v.read(3), 0x10 + p);
  }
}

TEST(PlanarVga, SetResetFillsEnabledPlanesWithTheColour) {
  PlanarVga v;
  v.write_graphics(0, 0x0B);  // colour 11
  v.write_graphics(1, 0x0F);
  v.write_graphics(8, 0x3C);
  v.write(0, 0x00);  // data ignored on set/reset planes
  EXPECT_EQ(v.plane(0)[0], 0x3C);
  EXPECT_EQ(v.plane(1)[0], 0x3C);
  EXPECT_EQ(v.plane(2)[0], 0x00);
  EXPECT_EQ(v.plane(3)[0], 0x3C);
}

TEST(PlanarVga, FunctionAndRotateCombineWithTheLatches) {
  PlanarVga v;
  v.write_sequencer(2, 1);
  v.plane(0)[5] = 0xF0;
  v.read(5);
  v.write_graphics(3, 3 << 3);  // XOR
  v.write(5, 0xFF);
  EXPECT_EQ(v.plane(0)[5], 0x0F);
  v.read(5);
  v.write_graphics(3, 4);  // rotate right by 4, replace
  v.write(5, 0x12);
  EXPECT_EQ(v.plane(0)[5], 0x21);
}

TEST(PlanarVga, WriteModeOneCopiesTheLatches) {
  PlanarVga v;
  for (int p = 0; p < 4; ++p) v.plane(p)[0] = uint8_t(p + 1);
  v.read(0);
  v.write_graphics(5, 1);
  v.write(200, 0);
  for (int p = 0; p < 4; ++p) EXPECT_EQ(v.plane(p)[200], p + 1);
}

TEST(PlanarVga, OutsideTheSegmentIsIgnoredAndResetClears) {
  PlanarVga v;
  v.write(PlanarVga::kPlaneBytes, 0xFF);
  EXPECT_EQ(v.read(PlanarVga::kPlaneBytes), 0xFF);
  v.write(38399, 0x77);
  v.write_graphics(8, 3);
  v.reset();
  EXPECT_EQ(v.plane(0)[38399], 0);
  EXPECT_EQ(v.read_graphics(8), 0xFF);
  EXPECT_EQ(v.read_sequencer(2), 0x0F);
}

}  // namespace
}  // namespace vpc::detail
