/*
 * Checks the PCX decoder against pictures built in memory by the test writer. Good pictures must
 * come back with the same size, place, pixels and palette. The refusal cases start from a good
 * file and spoil one property each, apart from the empty one, so a failure points at a single
 * check.
 */
#include "gfxkit/pcx.h"

#include <gtest/gtest.h>

#include "gfxkit_test/pcx_writer.h"

using gfxkit_test::pcx16;
using gfxkit_test::pcx256;
using gfxkit_test::Rgb;

namespace {

// The i / w term shifts each row by one more, so misplaced rows show: at width 5 the second row
// starts with 35 + 1 = 36.
std::vector<uint8_t> ramp(int w, int h, int modulo) {
  std::vector<uint8_t> p(w * h);
  for (int i = 0; i < w * h; ++i) p[i] = static_cast<uint8_t>((i * 7 + i / w) % modulo);
  return p;
}

// The channels follow different rules, so a swapped order is noticed: entry 100 is 100, 155, 44.
std::vector<Rgb> palette(int n) {
  std::vector<Rgb> pal;
  for (int i = 0; i < n; ++i) {
    pal.push_back(
        {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 3)});
  }
  return pal;
}

}  // namespace

TEST(PcxDecode, BothKindsRoundTripPixelsPlaceAndPalette) {
  struct Case {
    bool sixteen;
    int w, h, left, top;
  };
  // Odd widths exercise the padded scan lines, 9 and 17 the partial plane bytes.
  const Case cases[] = {{false, 5, 3, 0, 0},
                        {false, 64, 2, 10, 20},
                        {true, 9, 4, 0, 0},
                        {true, 17, 3, 3, 7},
                        {true, 640, 2, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.sixteen ? "16" : "256") << " " << c.w << "x" << c.h);
    const auto pixels = ramp(c.w, c.h, c.sixteen ? 16 : 256);
    const auto pal = palette(c.sixteen ? 16 : 256);
    const auto file = c.sixteen ? pcx16(c.w, c.h, pixels, pal, c.left, c.top)
                                : pcx256(c.w, c.h, pixels, pal, c.left, c.top);
    PcxImage img;
    ASSERT_TRUE(decodePcx(file.data(), file.size(), &img));
    EXPECT_EQ(img.kind, c.sixteen ? PcxKind::colours16 : PcxKind::colours256);
    EXPECT_EQ(img.width, c.w);
    EXPECT_EQ(img.height, c.h);
    EXPECT_EQ(img.left, c.left);
    EXPECT_EQ(img.top, c.top);
    // The result must hold width * height indices without the padding: a row 5 pixels wide takes 6
    // bytes in the file, and one of 17 pixels takes 4 bytes in each plane.
    EXPECT_EQ(img.pixels, pixels);
    for (size_t i = 0; i < pal.size(); ++i) {
      EXPECT_EQ(img.palette[i][0], pal[i].r);
      EXPECT_EQ(img.palette[i][1], pal[i].g);
      EXPECT_EQ(img.palette[i][2], pal[i].b);
    }
  }
}

TEST(PcxDecode, RunsMayCrossScanLines) {
  // A 4 x 2 picture of one colour, encoded as one run of 8 bytes.
  auto file = pcx256(4, 2, std::vector<uint8_t>(8, 9), palette(256));
  // Keeps the 128-byte header and the 769-byte palette block, and replaces the data between them.
  // 0xC8 is a run of 8, whereas the writer would emit two runs of 4.
  std::vector<uint8_t> crossed(file.begin(), file.begin() + 128);
  crossed.push_back(0xC8);
  crossed.push_back(9);
  crossed.insert(crossed.end(), file.end() - 769, file.end());
  PcxImage img;
  ASSERT_TRUE(decodePcx(crossed.data(), crossed.size(), &img));
  EXPECT_EQ(img.pixels, std::vector<uint8_t>(8, 9));
}

TEST(PcxDecode, RefusesBrokenFiles) {
  const auto good256 = pcx256(8, 8, ramp(8, 8, 256), palette(256));
  const auto good16 = pcx16(8, 8, ramp(8, 8, 16), palette(16));
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"header only", std::vector<uint8_t>(good16.begin(), good16.begin() + 128)});
  // The 16-colour file ends with its pixel data, so the last scan line comes out incomplete.
  cases.push_back(
      {"16-colour data cut short", std::vector<uint8_t>(good16.begin(), good16.end() - 3)});
  cases.push_back(
      {"256-colour palette missing", std::vector<uint8_t>(good256.begin(), good256.end() - 769)});
  // The marker is the first of the last 769 bytes, ahead of 256 entries of 3 bytes.
  auto noMarker = good256;
  noMarker[noMarker.size() - 769] = 0;
  cases.push_back({"palette marker wrong", noMarker});
  auto badMaker = good16;
  badMaker[0] = 0x0B;
  cases.push_back({"not a PCX", badMaker});
  auto fourBit = good16;
  fourBit[3] = 4;
  fourBit[65] = 1;
  cases.push_back({"4 bits in one plane", fourBit});
  auto inverted = good16;
  // Offset 8 is the right edge and offset 4 the left. With 0 and 5 the width would be 0 - 5 + 1 =
  // -4.
  gfxkit_test::putWord(inverted, 8, 0);
  gfxkit_test::putWord(inverted, 4, 5);
  cases.push_back({"right edge left of the left", inverted});
  auto huge = good16;
  gfxkit_test::putWord(huge, 8, 60000);
  cases.push_back({"wider than any screen", huge});
  auto shortLine = good256;
  // Offset 66 is the bytes per line: 4 cannot hold 8 pixels of one byte each.
  gfxkit_test::putWord(shortLine, 66, 4);
  cases.push_back({"scan line shorter than the width", shortLine});
  for (const Case& c : cases) {
    PcxImage img;
    EXPECT_FALSE(decodePcx(c.bytes.data(), c.bytes.size(), &img)) << c.what;
  }
}

TEST(PcxDecode, MissingFileIsRefused) {
  PcxImage img;
  EXPECT_FALSE(loadPcxFile("/nonexistent/picture.pcx", &img));
  EXPECT_FALSE(loadPcxFile(nullptr, &img));
}
