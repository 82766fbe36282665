/*
 * Drives the planar memory through its sequencer and graphics registers and compares what lands in
 * the four planes. A CPU write depends on the registers and on the latches, which the last read
 * filled, so the order of reads, register writes and memory writes decides each result. Direct
 * access through plane() prepares or inspects memory without touching either. The later tests hold
 * the row write to the same results as single byte writes.
 */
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
  // The low four bits come from the data and the high four from the latched 0xF0, which together
  // make 0xFF.
  v.write(7, 0xFF);
  for (int p = 0; p < 4; ++p) EXPECT_EQ(v.plane(p)[7], 0xFF) << p;
  // Without a read first, the unmasked bits come from stale latches.
  v.read(9);  // zeros
  v.write_graphics(8, 0x81);
  v.write(7, 0xFF);
  // The latches are now zero, so the masked-off bits are cleared although memory held 0xFF there.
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
  // 11 is binary 1011: planes 0, 1 and 3 get ones and plane 2 gets zeros, within the bit mask.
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
  // The function sits in bits 3 and 4 and the rotate count in the bits below; 0xFF XOR the latched
  // 0xF0 leaves 0x0F.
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
  // The data byte is ignored in this mode; each plane receives its own latch, so one read and one
  // write move four bytes.
  v.write(200, 0);
  for (int p = 0; p < 4; ++p) EXPECT_EQ(v.plane(p)[200], p + 1);
}

TEST(PlanarVga, OutsideTheSegmentIsIgnoredAndResetClears) {
  PlanarVga v;
  v.write(PlanarVga::kPlaneBytes, 0xFF);
  EXPECT_EQ(v.read(PlanarVga::kPlaneBytes), 0xFF);
  // The last byte of a 640 x 480 picture: 480 rows of 80 bytes, less one.
  v.write(38399, 0x77);
  v.write_graphics(8, 3);
  v.reset();
  EXPECT_EQ(v.plane(0)[38399], 0);
  // Reset restores usable register values rather than zeros: all bits writable and, below, all
  // four planes mapped.
  EXPECT_EQ(v.read_graphics(8), 0xFF);
  EXPECT_EQ(v.read_sequencer(2), 0x0F);
}

// Register states next to the plain one: each must keep its own semantics in
// both the byte and the row write.
struct RegisterState {
  const char* name;
  // Apart from map, which goes to sequencer register 2, these go to graphics registers 1, 3, 5 and
  // 8 in this order.
  uint8_t map, enable_set_reset, rotate, mode, bit_mask;
};
const RegisterState kStates[] = {
    {"plain, all planes", 0x0F, 0x00, 0x00, 0, 0xFF},
    {"plain, one plane", 0x04, 0x00, 0x00, 0, 0xFF},
    {"set/reset on an unmapped plane", 0x01, 0x0E, 0x00, 0, 0xFF},
    {"set/reset on a mapped plane", 0x0F, 0x08, 0x00, 0, 0xFF},
    {"rotate by one", 0x0F, 0x00, 0x01, 0, 0xFF},
    {"function xor", 0x0F, 0x00, 0x18, 0, 0xFF},
    {"bit mask not full", 0x0F, 0x00, 0x00, 0, 0xF0},
    {"write mode 1", 0x0F, 0x00, 0x00, 1, 0xFF},
    {"write mode 2", 0x0F, 0x00, 0x00, 2, 0xFF},
    {"write mode 3", 0x0F, 0x00, 0x00, 3, 0xFF},
};

// Gives both devices under comparison the same memory, latches and registers. The planes are
// filled before the read, so that the latches hold a different value for each plane and a mix-up
// between planes shows.
void load(PlanarVga& v, const RegisterState& s) {
  for (int p = 0; p < 4; ++p)
    for (uint32_t i = 0; i < 16; ++i) v.plane(p)[40 + i] = uint8_t(0x11 * (p + 1) + i);
  v.read(40);  // latches hold 0x11, 0x22, 0x33, 0x44
  // Colour 5 sets planes 0 and 2 only, so plane 3, when enabled, is filled with zeros instead of
  // the data.
  v.write_graphics(0, 0x05);
  v.write_graphics(1, s.enable_set_reset);
  v.write_graphics(3, s.rotate);
  v.write_graphics(5, s.mode);
  v.write_graphics(8, s.bit_mask);
  v.write_sequencer(2, s.map);
}

TEST(PlanarVga, RowWriteMatchesByteWritesInEveryRegisterState) {
  const uint8_t row[8] = {0x01, 0x80, 0xFF, 0x00, 0x5A, 0xA5, 0x0F, 0xC3};
  for (const RegisterState& s : kStates) {
    PlanarVga bytes, bulk;
    load(bytes, s);
    load(bulk, s);
    for (uint32_t i = 0; i < 8; ++i) bytes.write(44 + i, row[i]);
    // The row covers 44 to 51, inside the filled 40 to 55, so the comparison also catches bytes
    // written before or after it.
    bulk.write_bytes(44, row, 8);
    for (int p = 0; p < 4; ++p)
      for (uint32_t i = 40; i < 56; ++i)
        EXPECT_EQ(bulk.plane(p)[i], bytes.plane(p)[i]) << s.name << " plane " << p << " at " << i;
  }
}

TEST(PlanarVga, PlainWriteLeavesUnmappedPlanesAndHonoursLateSetReset) {
  PlanarVga v;
  v.write_graphics(1, 0x02);  // set/reset on plane 1, which is not mapped yet
  v.write_sequencer(2, 0x01);
  v.write(5, 0x3C);
  EXPECT_EQ(v.plane(0)[5], 0x3C);
  EXPECT_EQ(v.plane(1)[5], 0x00);
  // Colour 2 has the bit of plane 1 set, so that plane gets 0xFF while plane 0 still takes the
  // data.
  v.write_graphics(0, 0x02);
  v.write_sequencer(2, 0x03);  // now mapped: plane 1 takes the set/reset colour
  v.write(6, 0x3C);
  EXPECT_EQ(v.plane(0)[6], 0x3C);
  EXPECT_EQ(v.plane(1)[6], 0xFF);
}

TEST(PlanarVga, RowWriteStopsAtTheEndOfTheSegment) {
  PlanarVga v;
  const uint8_t row[4] = {1, 2, 3, 4};
  // Only two bytes fit before the end, so 1 and 2 are stored and 3 and 4 are dropped.
  v.write_bytes(PlanarVga::kPlaneBytes - 2, row, 4);
  EXPECT_EQ(v.plane(0)[PlanarVga::kPlaneBytes - 2], 1);
  EXPECT_EQ(v.plane(3)[PlanarVga::kPlaneBytes - 1], 2);
}

}  // namespace
}  // namespace vpc::detail
