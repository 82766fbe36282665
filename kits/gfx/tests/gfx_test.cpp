/*
 * Draws, copies, fills and loads pictures through the kit, then reads the platform's video memory
 * back to see what landed and what stayed. The surface tests start from a known pattern, so the
 * value an untouched pixel must still hold follows from its position. The picture tests write
 * small PCX files to a scratch directory, choose their own mode and check pixels together with
 * palette entries. Mode, page size, clip and cursor are set by separate calls before the draws
 * that depend on them, so the order of calls matters.
 */
#include "gfxkit/gfx.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <vpc/testkit.h>
#include <vpc/video.h>

#include <string>
#include <vector>

#include "gfxkit_test/pcx_writer.h"

using gfxkit_test::Rgb;

namespace {

// The reference lets tests both plant and check pixels. The row stride is fetched at each call
// because setting a mode or page size can change it.
uint8_t& px(int x, int y) {
  return vpc::pixels()[y * vpc::mem_width() + x];
}

// The pattern runs from 20 to 219: pixel (100, 50) holds (100 + 150) % 200 + 20 = 70. Values below
// 20 or above 219 can therefore only come from a test. The clip ends at row 726 although the
// memory has 744 rows.
class PagedSurface : public testing::Test {
 protected:
  void SetUp() override {
    gfx_set_mode(20);
    gfx_set_page_size(352, 744);
    gfx_set_clip(0, 351, 0, 726);
    gfx_set_retrace_wait(false);
    for (int y = 0; y < 744; ++y) {
      for (int x = 0; x < 352; ++x) px(x, y) = static_cast<uint8_t>((x + y * 3) % 200 + 20);
    }
  }
};

TEST_F(PagedSurface, CopyRectLandsWithItsLowerLeftCornerOnThePoint) {
  // Arguments are first and last column, first and last row, then the target's lower-left corner:
  // rows 20 to 22 land on rows 48 to 50.
  gfx_copy_rect(10, 13, 20, 22, 100, 50);  // 4 x 3 block
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(px(100 + x, 48 + y), (10 + x + (20 + y) * 3) % 200 + 20);
  }
  EXPECT_EQ(px(104, 50), (104 + 50 * 3) % 200 + 20);
  EXPECT_EQ(px(100, 47), (100 + 47 * 3) % 200 + 20);
}

TEST_F(PagedSurface, OverlappingCopiesKeepTheSource) {
  // Down by 16 rows within one area, as a scroll does.
  std::vector<uint8_t> before(352 * 224);
  for (int y = 0; y < 224; ++y) {
    for (int x = 0; x < 352; ++x) before[y * 352 + x] = px(x, y);
  }
  // Rows 0 to 223 land on 16 to 239, so copying from the top down would overwrite row 16 before
  // reading it. The upward copy below has the opposite hazard.
  gfx_copy_rect(0, 351, 0, 223, 0, 239);
  for (int y = 0; y < 224; ++y) {
    for (int x = 0; x < 352; x += 7) ASSERT_EQ(px(x, y + 16), before[y * 352 + x]);
  }
  // And up again.
  gfx_copy_rect(0, 351, 16, 239, 0, 223);
  for (int y = 0; y < 224; ++y) ASSERT_EQ(px(5, y), before[y * 352 + 5]);
}

TEST_F(PagedSurface, TransparentCopySkipsOnlyTheMaskedColours) {
  px(0, 600) = 0;
  px(1, 600) = 3;
  px(2, 600) = 200;
  struct Case {
    int mask;
    uint8_t expect[3];
  };
  // Bit n of the mask stands for colour n: 1 skips colour 0, and 1 | 8 skips colours 0 and 3. The
  // planted 9 survives exactly where a pixel is skipped.
  const Case cases[] = {{1, {9, 3, 200}}, {0, {0, 3, 200}}, {1 | 8, {9, 9, 200}}};
  for (const Case& c : cases) {
    for (int x = 0; x < 3; ++x) px(50 + x, 10) = 9;
    gfx_set_transparent(c.mask);
    gfx_copy_rect_transparent(0, 2, 600, 600, 50, 10);
    for (int x = 0; x < 3; ++x) EXPECT_EQ(px(50 + x, 10), c.expect[x]) << c.mask << " " << x;
  }
  gfx_set_transparent(1);
}

TEST_F(PagedSurface, ImagesDrawBottomRowFirstClippedAndReadBack) {
  // 3 x 2: bottom row 1 0 2, top row 3 4 5.
  const uint8_t image[] = {1, 0, 2, 3, 4, 5};
  const uint8_t under = px(21, 30);
  gfx_move(20, 30);
  gfx_draw_image_clipped(image, 3, 2);
  EXPECT_EQ(px(20, 30), 1);
  EXPECT_EQ(px(21, 30), under) << "colour 0 is transparent";
  EXPECT_EQ(px(22, 30), 2);
  EXPECT_EQ(px(20, 29), 3);
  EXPECT_EQ(px(22, 29), 5);
  uint8_t back[6];
  // Reads from the same cursor, which the draw must have left in place, and in the same bottom-up
  // row order.
  gfx_get_image(back, 3, 2);
  EXPECT_EQ(back[0], 1);
  EXPECT_EQ(back[1], under);
  EXPECT_EQ(back[5], 5);

  gfx_set_clip(41, 351, 30, 726);  // cuts the left column and the top row
  const uint8_t left = px(40, 30), top = px(41, 29);
  gfx_move(40, 30);
  gfx_draw_image_clipped(image, 3, 2);
  EXPECT_EQ(px(40, 30), left);
  EXPECT_EQ(px(41, 29), top);
  EXPECT_EQ(px(42, 30), 2);
  // Wholly outside the memory: nothing happens.
  gfx_set_clip(-100, 1000, -100, 1000);
  gfx_move(-10, -5);
  gfx_draw_image_clipped(image, 3, 2);
  gfx_move(351, 744);
  gfx_draw_image_clipped(image, 3, 2);
  // With the cursor at (351, 744) the image's bottom row is just below the memory, but its top row
  // falls on the last row, 743. Its first pixel, 3, lands in the last column.
  EXPECT_EQ(px(351, 743), 3);
}

TEST_F(PagedSurface, WideImagesKeepEveryTransparentPixel) {
  // 37 pixels: several words' worth, zeros and high-bit colours scattered, clipped on the left.
  std::vector<uint8_t> image(37);
  // Gives 0, 129, 2, 0, 4, 133 and so on. The background here is 120 + i, which equals neither i
  // nor 128 + i, so kept and drawn pixels cannot be confused.
  for (int i = 0; i < 37; ++i)
    image[i] = (i % 3 == 0) ? 0 : static_cast<uint8_t>(i % 2 ? 0x80 + i : i);
  std::vector<uint8_t> under(37);
  for (int i = 0; i < 37; ++i) under[i] = px(100 + i, 200);
  gfx_set_clip(103, 351, 0, 726);
  gfx_move(100, 200);
  gfx_draw_image_clipped(image.data(), 37, 1);
  for (int i = 0; i < 37; ++i) {
    const uint8_t expect = (i < 3 || image[i] == 0) ? under[i] : image[i];
    EXPECT_EQ(px(100 + i, 200), expect) << i;
  }
  EXPECT_EQ(px(137, 200), (137 + 200 * 3) % 200 + 20);
}

TEST_F(PagedSurface, MonoBitmapsSetOnlyTheirBitsAndFillsStayInMemory) {
  const uint8_t bits[] = {0x81, 0x40};  // bottom row: leftmost and rightmost pixel
  gfx_set_colour(250);
  const uint8_t between = px(61, 100);
  gfx_move(60, 100);
  gfx_draw_mono(bits, 1, 2);
  EXPECT_EQ(px(60, 100), 250);
  EXPECT_EQ(px(67, 100), 250);
  EXPECT_EQ(px(61, 100), between);
  EXPECT_EQ(px(61, 99), 250);

  gfx_set_colour(7);
  gfx_fill_rect(340, 400, 740, 800);
  // The fill is cut at column 351 and row 743. That row lies outside the fixture's clip, so the
  // memory bounds a fill and the clip does not.
  EXPECT_EQ(px(351, 743), 7);
  EXPECT_EQ(px(339, 743), (339 + 743 * 3) % 200 + 20);
  // The first column is greater than the last. Swapping the two would turn pixel (7, 0) from 27
  // into 7.
  gfx_fill_rect(10, 5, 0, 0);  // empty
  EXPECT_NE(px(7, 0), 7);
}

TEST_F(PagedSurface, PanFollowsThePageMemory) {
  gfx_pan(32, 280);
  EXPECT_EQ(vpc::pan_x(), 32);
  EXPECT_EQ(vpc::pan_y(), 280);
}

class PictureFiles : public testing::Test {
 protected:
  std::string path(const char* name) { return scratch.file(name); }
  vpc::testkit::TempDir scratch;
};

// Blue stays at 8 while red and green follow the index, so exchanged channels show up.
std::vector<Rgb> greys(int n) {
  std::vector<Rgb> p;
  for (int i = 0; i < n; ++i) p.push_back({static_cast<uint8_t>(i), static_cast<uint8_t>(i), 8});
  return p;
}

TEST_F(PictureFiles, PlacesByHeaderOrByCursorAndLoadsThePalette) {
  std::vector<uint8_t> pixels = {10, 11, 12, 13, 14, 15};  // 3 x 2, top row first
  ASSERT_TRUE(
      gfxkit_test::writeFile(path("p.pcx"), gfxkit_test::pcx256(3, 2, pixels, greys(256), 5, 7)));
  gfx_set_mode(20);
  gfx_set_page_size(352, 744);
  ASSERT_EQ(gfx_show_pcx(path("p.pcx").c_str(), 0), 0);
  EXPECT_EQ(px(5, 7), 10);
  EXPECT_EQ(px(7, 8), 15);
  uint8_t r, g, b;
  vpc::get_dac(200, &r, &g, &b);
  // The DAC holds 6 bits a channel, so 200 becomes 50 and the blue 8 becomes 2.
  EXPECT_EQ(r, 200 >> 2);
  EXPECT_EQ(b, 2);
  gfx_move(0, 480);
  ASSERT_EQ(gfx_show_pcx(path("p.pcx").c_str(), 2), 0);
  EXPECT_EQ(px(0, 480), 10) << "flags 2: upper-left corner on the cursor";
  EXPECT_EQ(px(2, 481), 15);
  // A picture running past the page memory's right edge is cut, not wrapped.
  px(0, 701) = 99;
  // Only two of three columns fit. A wrapped third column would put 12 over the 99 at (0, 701).
  gfx_move(350, 700);
  ASSERT_EQ(gfx_show_pcx(path("p.pcx").c_str(), 2), 0);
  EXPECT_EQ(px(350, 700), 10);
  EXPECT_EQ(px(351, 701), 14);
  EXPECT_EQ(px(0, 701), 99);
  // And past the bottom.
  gfx_move(0, 743);
  ASSERT_EQ(gfx_show_pcx(path("p.pcx").c_str(), 2), 0);
  EXPECT_EQ(px(2, 743), 12);
}

TEST_F(PictureFiles, MissingOrBrokenFilesLeaveTheScreenAlone) {
  ASSERT_TRUE(gfxkit_test::writeFile(path("bad.pcx"), {0x0A, 5, 1, 8}));
  gfx_set_mode(19);
  px(0, 0) = 77;
  EXPECT_NE(gfx_show_pcx(path("none.pcx").c_str(), 0), 0);
  EXPECT_NE(gfx_show_pcx(path("bad.pcx").c_str(), 0), 0);
  EXPECT_EQ(px(0, 0), 77);
  gfx_set_mode(3);
  EXPECT_NE(gfx_show_pcx(path("bad.pcx").c_str(), 0), 0);
}

TEST_F(PictureFiles, SixteenColourPicturesInTheByteModes) {
  std::vector<uint8_t> pixels = {0, 5, 15, 9};
  std::vector<Rgb> pal(16);
  pal[5] = {40, 80, 120};
  pal[15] = {252, 252, 252};
  ASSERT_TRUE(gfxkit_test::writeFile(path("p16.pcx"), gfxkit_test::pcx16(4, 1, pixels, pal)));
  gfx_set_mode(19);
  ASSERT_EQ(gfx_show_pcx(path("p16.pcx").c_str(), 0), 0);
  EXPECT_EQ(px(1, 0), 5);
  EXPECT_EQ(px(2, 0), 15);
  uint8_t r, g, b;
  vpc::get_dac(5, &r, &g, &b);
  EXPECT_EQ(r, 10);
  EXPECT_EQ(g, 20);
  EXPECT_EQ(b, 30);
}

// Colour index of pixel (x, y) in the planes of mode 18.
int planarIndex(int x, int y) {
  int v = 0;
  for (int p = 0; p < 4; ++p) {
    // Each plane supplies one bit of the index, with the leftmost pixel in the top bit. Pixel
    // (605, 470) is bit 0x04 of byte 470 * 80 + 75 = 37675.
    if (vpc::vga::plane(p)[y * 80 + x / 8] & (0x80 >> (x & 7))) v |= 1 << p;
  }
  return v;
}

TEST_F(PictureFiles, BothKindsInThe16ColourMode) {
  gfx_set_mode(18);
  // 16 colours: the planes hold the indices and each index shows the picture's colour.
  std::vector<uint8_t> p16(20 * 2);
  for (int i = 0; i < 40; ++i) p16[i] = static_cast<uint8_t>(i % 16);
  std::vector<Rgb> pal(16);
  for (int i = 0; i < 16; ++i)
    pal[i] = {static_cast<uint8_t>(i * 16), 0, static_cast<uint8_t>(255 - i * 16)};
  ASSERT_TRUE(
      gfxkit_test::writeFile(path("p16.pcx"), gfxkit_test::pcx16(20, 2, p16, pal, 600, 470)));
  ASSERT_EQ(gfx_show_pcx(path("p16.pcx").c_str(), 0), 0);
  for (int x = 0; x < 20; ++x) EXPECT_EQ(planarIndex(600 + x, 470), x % 16) << x;
  for (int i = 0; i < 16; ++i) {
    uint8_t r, g, b;
    // An index reaches its colour through the attribute table and then the DAC, so both lookups
    // are needed.
    vpc::get_dac(vpc::get_attribute(i), &r, &g, &b);
    EXPECT_EQ(r, (i * 16) >> 2) << i;
    EXPECT_EQ(b, (255 - i * 16) >> 2) << i;
  }

  // 256 colours: the 16 most used colours, every pixel in the nearest of them.
  gfx_set_mode(18);
  std::vector<Rgb> pal256(256);
  std::vector<uint8_t> p256;
  for (int c = 0; c < 16; ++c) {
    pal256[c] = {static_cast<uint8_t>(c * 16), static_cast<uint8_t>(c * 16),
                 static_cast<uint8_t>(c * 16)};
    // Colours 0 to 15 get 10 pixels each and colour 200 only 3, so it is the one of 17 that gets
    // no index of its own.
    for (int k = 0; k < 10; ++k) p256.push_back(static_cast<uint8_t>(c));
  }
  pal256[200] = {33, 33, 33};  // rare: drawn as grey 32 (index 2)
  p256.push_back(200);
  p256.push_back(200);
  p256.push_back(200);
  const int w = static_cast<int>(p256.size());
  ASSERT_TRUE(gfxkit_test::writeFile(path("p256.pcx"), gfxkit_test::pcx256(w, 1, p256, pal256)));
  ASSERT_EQ(gfx_show_pcx(path("p256.pcx").c_str(), 0), 0);
  // Compares shown colours and not indices, because the test does not prescribe which index a
  // colour receives. Red alone is enough for greys.
  auto shownGrey = [](int x) {
    uint8_t r, g, b;
    vpc::get_dac(vpc::get_attribute(planarIndex(x, 0)), &r, &g, &b);
    return r;
  };
  for (int c = 0; c < 16; ++c) EXPECT_EQ(shownGrey(c * 10 + 3), (c * 16) >> 2) << c;
  EXPECT_EQ(shownGrey(w - 1), 32 >> 2);
  gfx_set_mode(3);
}

}  // namespace
