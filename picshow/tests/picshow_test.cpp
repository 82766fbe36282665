/*
 * Checks the picture show's helper functions directly, with no window opened: the mode chosen from
 * a flag, tick arithmetic, PCX decoding and the reduction to sixteen colours. Inputs are built in
 * memory, and each test stands alone, so their order does not matter.
 */
#include "picshow.h"

#include <gtest/gtest.h>
#include <vpc/clock.h>

#include "gfxkit_test/pcx_writer.h"
#include "pcx_kinds.h"
#include "sixteen_colours.h"
#include "wait_clock.h"

TEST(PicshowMode, OnlyExactlyOneChoosesTheSixteenColourMode) {
  struct Case {
    const char* flag;
    int mode;
  };
  // The whole string has to match: "01" and "1 " would pass as 1 if the flag were parsed as a
  // number. A null flag gets the same mode as an empty one.
  const Case cases[] = {{"1", 18}, {"01", 19}, {"2", 19}, {"", 19}, {"1 ", 19}, {nullptr, 19}};
  for (const Case& c : cases) EXPECT_EQ(modeForFlag(c.flag), c.mode) << (c.flag ? c.flag : "none");
}

TEST(PicshowWait, TicksCountOnAcrossMidnight) {
  const uint32_t day = vpc::kTicksPerDay;
  struct Case {
    uint32_t start, now, elapsed;
  };
  // From day - 10 to 29 is 10 ticks up to midnight plus 29 after it, 39 in all.
  const Case cases[] = {
      {100, 100, 0},      {100, 140, 40},    {day - 10, day - 1, 9}, {day - 10, 0, 10},
      {day - 10, 29, 39}, {day - 1, 39, 40}, {0xFFF0, 0x10030, 64},  // the low 16 bits wrapping is
                                                                     // no midnight
  };
  for (const Case& c : cases)
    EXPECT_EQ(ticksBetween(c.start, c.now), c.elapsed) << c.start << "->" << c.now;
}

TEST(PicshowKinds, RefusesHeadersItCannotDecode) {
  struct Case {
    const char* what;
    int bits, planes, bytesPerLine;
  };
  const Case cases[] = {{"2 bits in two planes", 2, 2, 4},
                        {"16 bits", 16, 1, 16},
                        {"8 bits in two planes", 8, 2, 8},
                        {"lines too short for 24 bits", 8, 3, 7},
                        {"lines too short for 4 bits", 4, 1, 3}};
  for (const Case& c : cases) {
    std::vector<uint8_t> file = gfxkit_test::header(c.bits, c.planes, 0, 0, 8, 2, c.bytesPerLine);
    // The zero bytes are enough pixel data for every case, so a refusal must come from the header
    // and not from a file that ends early.
    file.resize(file.size() + 64, 0);
    PcxImage image;
    EXPECT_FALSE(decodeOtherPcx(file.data(), file.size(), &image)) << c.what;
  }
  PcxImage image;
  // Shorter than the 128 bytes of a PCX header.
  const std::vector<uint8_t> shortFile(100, 0);
  EXPECT_FALSE(decodeOtherPcx(shortFile.data(), shortFile.size(), &image));
}

TEST(PicshowKinds, TrueColourTakesTheNearestFixedColourAndAShortFileEndsBlack) {
  // Two pixels a line, one line given: red-ish and grey; the second line is missing.
  std::vector<uint8_t> file = gfxkit_test::header(8, 3, 0, 0, 2, 2, 2);
  // The planes follow one another, two bytes each, so the pixels are (250, 10, 30) and (120, 120,
  // 120).
  gfxkit_test::encodeLine(file, {250, 120, 10, 120, 30, 120});
  PcxImage image;
  ASSERT_TRUE(decodeOtherPcx(file.data(), file.size(), &image));
  ASSERT_EQ(image.pixels.size(), 4u);
  const uint8_t* red = image.palette[image.pixels[0]];
  EXPECT_EQ(red[0], 255);
  EXPECT_EQ(red[1], 0);
  EXPECT_EQ(red[2], 0);
  const uint8_t* grey = image.palette[image.pixels[1]];
  EXPECT_EQ(grey[0], 102);
  EXPECT_EQ(grey[1], 109);
  EXPECT_EQ(grey[2], 128);
  // Index 0 alone would not prove black, so the palette entry is checked too.
  EXPECT_EQ(image.pixels[2], 0);
  EXPECT_EQ(image.palette[0][0] + image.palette[0][1] + image.palette[0][2], 0);
}

// Of a 256-colour picture reaching past the screen's right edge only the part
// on the screen chooses the colours, and it comes back cut to that part.
TEST(PicshowSixteenColours, OnlyThePartOnTheScreenCounts) {
  PcxImage picture;
  picture.kind = PcxKind::colours256;
  // On a 640 x 480 screen this leaves 40 columns and 10 rows visible.
  picture.left = 600;
  picture.top = 470;
  picture.width = 100;
  picture.height = 20;
  for (int i = 0; i < 256; ++i) {
    picture.palette[i][0] = static_cast<uint8_t>(i);
    picture.palette[i][1] = static_cast<uint8_t>(i < 16 ? 200 : 0);
    picture.palette[i][2] = static_cast<uint8_t>(255 - i);
  }
  // On the screen colours 0 to 15; off it 240 others, most of the pixels.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 100; ++x)
      picture.pixels.push_back(
          static_cast<uint8_t>(x < 40 ? (x + y) % 16 : 16 + (x * 20 + y) % 240));
  const PcxImage shown = shownInSixteenColours(picture, {});
  EXPECT_EQ(shown.kind, PcxKind::colours16);
  EXPECT_EQ(shown.left, 600);
  EXPECT_EQ(shown.top, 470);
  ASSERT_EQ(shown.width, 40);
  ASSERT_EQ(shown.height, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 40; ++x) {
      const uint8_t* want = picture.palette[(x + y) % 16];
      // Rows are 40 pixels apart, the cut width. Colours are compared through the palettes because
      // the indices may be renumbered.
      const uint8_t* got = shown.palette[shown.pixels[static_cast<size_t>(y) * 40 + x]];
      ASSERT_EQ(std::vector<int>(got, got + 3), std::vector<int>(want, want + 3)) << x << "," << y;
    }
  // Colour 0, which the rest of the screen shows, is the darkest of them.
  EXPECT_EQ(shown.palette[0][0], 0);
  EXPECT_EQ(shown.palette[0][2], 255);
}
