// The graphics layer's drawing semantics on the planar screen.
#include <bgi/graphics.h>
#include <gtest/gtest.h>
#include <vpc/lifecycle.h>

#include "bgi_test/screen.h"
#include <vpc/video.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Starts inside out, with the minimums at INT_MAX and the maximums at INT_MIN, so the first
// matching pixel sets all four edges. The edges are inclusive, and a box that met no pixel still
// has x1 > x2, which is what empty() tests.
struct Box {
  int x1 = INT_MAX, y1 = INT_MAX, x2 = INT_MIN, y2 = INT_MIN;
  bool empty() const { return x1 > x2; }
};

// Bounding box of the pixels of colour c on the whole screen.
Box boxOf(int c) {
  // Coordinates are relative to the viewport, so the scan needs the full-screen one to give
  // absolute positions. The caller's viewport is saved here and put back after the scan, which
  // lets a test call this with its own viewport still set.
  bgi::ViewPort v;
  bgi::get_view_settings(&v);
  bgi::set_viewport(0, 0, 639, 479, true);
  Box b;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (bgi::get_pixel(x, y) == c) {
        b.x1 = std::min(b.x1, x);
        b.y1 = std::min(b.y1, y);
        b.x2 = std::max(b.x2, x);
        b.y2 = std::max(b.y2, y);
      }
  bgi::set_viewport(v.left, v.top, v.right, v.bottom, v.clip);
  return b;
}

using bgi_test::Screen;
using bgi_test::snapshot;

// The headless screen in the 640 x 480 mode with every font registered.
class BgiTest : public ::testing::Test {
 protected:
  // The local static starts the platform once per process, at the first test, with the headless
  // variable already in the environment. The mode itself is opened again for each test.
  void SetUp() override {
    static const bool started = [] {
      setenv("VPC_HEADLESS", "1", 1);
      vpc::init("bgi tests");
      return true;
    }();
    (void)started;
    // A fatal failure here makes gtest skip the test body. open_screen() reads the graph result,
    // which also resets it, so each test begins at grOk.
    ASSERT_EQ(bgi_test::open_screen(), bgi::grOk);
  }
};

TEST_F(BgiTest, ResultsAndTheirMessages) {
  EXPECT_EQ(bgi::register_font(99), bgi::grInvalidFontNum);
  EXPECT_EQ(bgi::graph_result(), bgi::grInvalidFontNum);
  EXPECT_EQ(bgi::graph_result(), bgi::grOk) << "reading the result resets it";
  // A refused mode must leave the screen from SetUp in place, which is why the limits below are
  // still those of 640 x 480.
  int driver = bgi::kVga, mode = 7;
  bgi::init_graph(&driver, &mode, "");
  EXPECT_EQ(bgi::graph_result(), bgi::grInvalidMode);
  EXPECT_STRNE(bgi::graph_error_msg(bgi::grInvalidMode), bgi::graph_error_msg(bgi::grOk));
  EXPECT_EQ(bgi::get_max_x(), 639);
  EXPECT_EQ(bgi::get_max_y(), 479);
  EXPECT_EQ(bgi::get_max_color(), 15);
}

TEST_F(BgiTest, ViewportClipsAndOffsets) {
  bgi::set_viewport(100, 50, 199, 149, true);
  bgi::set_fill_style(bgi::kSolidFill, bgi::kRed);
  // In screen terms the bar asks for x 50 to 600 and y 0 to 550, past the viewport on all four
  // sides, so the red box has to shrink to the viewport's own corners.
  bgi::bar(-50, -50, 500, 500);
  Box b = boxOf(bgi::kRed);
  EXPECT_EQ(b.x1, 100);
  EXPECT_EQ(b.y1, 50);
  EXPECT_EQ(b.x2, 199);
  EXPECT_EQ(b.y2, 149);
  bgi::set_viewport(0, 0, 639, 479, true);
  bgi::clear_viewport();
  // Without clipping the same viewport only moves the origin.
  bgi::set_viewport(100, 50, 199, 149, false);
  bgi::set_color(bgi::kGreen);
  // The viewport's right edge is at 199, but the line ends at 100 + 200 = 300, which shows that it
  // is moved and not cut.
  bgi::line(0, 0, 200, 0);
  b = boxOf(bgi::kGreen);
  EXPECT_EQ(b.x1, 100);
  EXPECT_EQ(b.x2, 300);
  EXPECT_EQ(b.y1, 50);
}

TEST_F(BgiTest, ClearViewportFillsOnlyTheViewportAndHomesThePosition) {
  bgi::set_fill_style(bgi::kSolidFill, bgi::kWhite);
  bgi::bar(0, 0, 639, 479);
  bgi::set_viewport(10, 20, 29, 39, true);
  // The position is moved away from the origin first, otherwise the two zero checks below would
  // pass without any homing.
  bgi::move_to(5, 5);
  bgi::clear_viewport();
  EXPECT_EQ(bgi::get_x(), 0);
  EXPECT_EQ(bgi::get_y(), 0);
  // Back to the whole screen, so that get_pixel takes absolute positions: first two opposite
  // corners just inside the cleared area, then a neighbour just outside on the right and on the
  // left.
  bgi::set_viewport(0, 0, 639, 479, true);
  EXPECT_EQ(bgi::get_pixel(10, 20), 0);
  EXPECT_EQ(bgi::get_pixel(29, 39), 0);
  EXPECT_EQ(bgi::get_pixel(30, 39), bgi::kWhite);
  EXPECT_EQ(bgi::get_pixel(9, 20), bgi::kWhite);
}

TEST_F(BgiTest, FillPatternsAndThickLines) {
  bgi::set_fill_style(bgi::kCloseDotFill, bgi::kBlue);
  bgi::bar(0, 0, 15, 15);
  int blue = 0, dark = 0;
  // The conditional yields one of the two counters itself, so the increment lands on it. The 16 x
  // 16 = 256 pixels must split into 64 and 192.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) (bgi::get_pixel(x, y) == bgi::kBlue ? blue : dark)++;
  EXPECT_EQ(blue, 64) << "close dots cover a quarter of the area";
  EXPECT_EQ(dark, 192);
  EXPECT_NE(bgi::get_pixel(0, 0), bgi::get_pixel(1, 0)) << "dots alternate along a row";
  EXPECT_NE(bgi::get_pixel(1, 0), bgi::get_pixel(1, 1)) << "and down a column";

  bgi::set_color(bgi::kYellow);
  bgi::set_line_style(bgi::kSolidLine, 0, bgi::kThickWidth);
  bgi::line(100, 100, 200, 100);
  bgi::line(300, 100, 300, 200);
  bgi::set_line_style(bgi::kSolidLine, 0, bgi::kNormWidth);
  // A thick line is three pixels wide and centred on its coordinates: 100 gives 99 to 101, and 102
  // is already background.
  for (int y : {99, 100, 101}) EXPECT_EQ(bgi::get_pixel(150, y), bgi::kYellow) << y;
  EXPECT_EQ(bgi::get_pixel(150, 102), 0);
  for (int x : {299, 300, 301}) EXPECT_EQ(bgi::get_pixel(x, 150), bgi::kYellow) << x;
  EXPECT_EQ(bgi::get_pixel(302, 150), 0);
}

TEST_F(BgiTest, PieSlicesFillTheirSweepOnly) {
  bgi::set_color(bgi::kWhite);
  bgi::set_fill_style(bgi::kSolidFill, bgi::kRed);
  // Angles run counter-clockwise from the right while y grows downwards, so 0 to 90 degrees covers
  // larger x and smaller y. With radius 30 the arc ends at (130, 100) and (100, 70).
  bgi::pie_slice(100, 100, 0, 90, 30);  // the upper right quarter
  EXPECT_EQ(bgi::get_pixel(110, 90), bgi::kRed);
  EXPECT_EQ(bgi::get_pixel(90, 90), 0);
  EXPECT_EQ(bgi::get_pixel(110, 110), 0);
  EXPECT_EQ(bgi::get_pixel(130, 100), bgi::kWhite) << "arc end at 0 degrees";
  EXPECT_EQ(bgi::get_pixel(100, 70), bgi::kWhite) << "arc end at 90 degrees";
  // A wheel of five slices covers the disc; slice 288-360 lies lower right.
  bgi::set_fill_style(bgi::kSolidFill, bgi::kGreen);
  bgi::pie_slice(300, 300, 288, 360, 25);
  // This point is 10 right and 5 down, at about 333 degrees and so inside the slice. The next two
  // mirror it to about 27 and 207 degrees, near enough to the centre to be green if the sweep were
  // wrong.
  EXPECT_EQ(bgi::get_pixel(310, 305), bgi::kGreen);
  EXPECT_EQ(bgi::get_pixel(310, 295), 0);
  EXPECT_EQ(bgi::get_pixel(290, 305), 0);
}

TEST_F(BgiTest, CirclesEllipsesAndPolygons) {
  bgi::set_color(bgi::kYellow);
  bgi::circle(200, 200, 15);
  // The same 15 pixels are expected sideways and upwards, so no aspect correction may flatten the
  // circle.
  EXPECT_EQ(bgi::get_pixel(215, 200), bgi::kYellow);
  EXPECT_EQ(bgi::get_pixel(200, 185), bgi::kYellow);
  EXPECT_EQ(bgi::get_pixel(200, 200), 0);

  bgi::set_fill_style(bgi::kSolidFill, bgi::kRed);
  bgi::fill_ellipse(400, 200, 15, 15);
  EXPECT_EQ(bgi::get_pixel(400, 200), bgi::kRed);
  EXPECT_EQ(bgi::get_pixel(415, 200), bgi::kYellow) << "outlined in the drawing colour";
  EXPECT_EQ(bgi::get_pixel(417, 200), 0);

  // Three x, y pairs with the point down at (150, 400). At y = 350 the sides are at x = 125 and
  // 175, so (150, 350) is inside. At y = 390 they are at 145 and 155, so (110, 390) lies in the
  // bounding box but outside the shape.
  const int triangle[] = {100, 300, 200, 300, 150, 400};
  bgi::set_fill_style(bgi::kSolidFill, bgi::kBlue);
  bgi::fill_poly(3, triangle);
  EXPECT_EQ(bgi::get_pixel(150, 350), bgi::kBlue);
  EXPECT_EQ(bgi::get_pixel(150, 300), bgi::kYellow);
  EXPECT_EQ(bgi::get_pixel(110, 390), 0);
}

TEST_F(BgiTest, ImageRoundTripRestoresExactly) {
  // Lines in all 16 colours put varied data into each of the four planes, so a plane lost or
  // swapped on the way would show.
  for (int i = 0; i < 40; ++i) {
    bgi::set_color(i % 16);
    bgi::line(600 + i, 440, 639, 479 - i);
  }
  // A rectangle running past the bottom-right corner of the screen.
  unsigned size = bgi::image_size(620, 460, 659, 499);
  // The corners are inclusive, giving 40 x 40 pixels, and the part beyond the screen counts
  // towards the size too.
  EXPECT_GE(size, 40u * 40u);
  std::vector<uint8_t> buf(size);
  bgi::get_image(620, 460, 659, 499, buf.data());
  Screen before = snapshot();
  bgi::set_fill_style(bgi::kSolidFill, bgi::kWhite);
  bgi::bar(600, 440, 639, 479);
  bgi::put_image(620, 460, buf.data(), bgi::kCopyPut);
  bgi::set_fill_style(bgi::kSolidFill, 0);
  Screen after = snapshot();
  // Rows 460..479, columns 620..639 come back; the rest of the bar stays white.
  for (int y = 460; y < 480; ++y)
    for (int x = 620; x < 640; ++x) {
      // A row is 640 / 8 = 80 bytes and the leftmost pixel is the high bit: (620, 460) is byte 460
      // * 80 + 77 = 36877, bit 0x08. Comparing the planes directly keeps get_pixel out of the
      // check.
      int off = y * 80 + x / 8, bit = 0x80 >> (x & 7);
      for (int p = 0; p < 4; ++p)
        ASSERT_EQ(before[p][off] & bit, after[p][off] & bit) << x << "," << y;
    }
  EXPECT_EQ(bgi::get_pixel(610, 450), bgi::kWhite);
}

TEST_F(BgiTest, TextJustificationPlacesTheBox) {
  bgi::set_text_style(bgi::kSmallFont, bgi::kHorizDir, 6);
  const char* text = "HELLO";
  int w = bgi::text_width(text), h = bgi::text_height(text);
  ASSERT_GT(w, 0);
  ASSERT_GT(h, 0);
  struct Case {
    int horiz, vert;
    int left, top;  // expected box corner for a text drawn at (320, 240)
  };
  const Case cases[] = {
      {bgi::kLeftText, bgi::kTopText, 320, 240},
      {bgi::kCenterText, bgi::kTopText, 320 - w / 2, 240},
      {bgi::kRightText, bgi::kTopText, 320 - w, 240},
      {bgi::kLeftText, bgi::kBottomText, 320, 240 - h},
      {bgi::kCenterText, bgi::kCenterText, 320 - w / 2, 240 - h / 2},
  };
  for (const Case& c : cases) {
    // Without this the box would also take in the text of the earlier cases.
    bgi::clear_viewport();
    bgi::set_color(bgi::kWhite);
    bgi::set_text_justify(c.horiz, c.vert);
    bgi::out_text_xy(320, 240, text);
    Box b = boxOf(bgi::kWhite);
    // The edges of an empty box are still INT_MAX and INT_MIN, so comparing them would mean
    // nothing.
    ASSERT_FALSE(b.empty());
    // The strokes lie inside the box, touching its left, right and bottom.
    EXPECT_NEAR(b.x1, c.left, 2) << c.horiz << "/" << c.vert;
    EXPECT_NEAR(b.x2, c.left + w, 3) << c.horiz << "/" << c.vert;
    EXPECT_NEAR(b.y2, c.top + h, 1) << c.horiz << "/" << c.vert;
    // The top is bounded on one side only: the strokes may begin below the top of the box but not
    // above it.
    EXPECT_GE(b.y1, c.top) << c.horiz << "/" << c.vert;
  }
}

TEST_F(BgiTest, OutTextMovesThePositionOnlyWhenLeftJustified) {
  bgi::set_text_style(bgi::kSmallFont, bgi::kHorizDir, 5);
  bgi::set_text_justify(bgi::kLeftText, bgi::kTopText);
  bgi::move_to(10, 10);
  bgi::out_text("abc");
  EXPECT_EQ(bgi::get_x(), 10 + bgi::text_width("abc"));
  EXPECT_EQ(bgi::get_y(), 10);
  bgi::set_text_justify(bgi::kCenterText, bgi::kTopText);
  bgi::out_text("abc");
  // Had the centred text moved the position as well, x would now be 10 plus twice the width.
  EXPECT_EQ(bgi::get_x(), 10 + bgi::text_width("abc"));
}

TEST_F(BgiTest, TextSizesScaleEveryFont) {
  for (int font : {bgi::kTriplexFont, bgi::kSmallFont, bgi::kSansSerifFont, bgi::kGothicFont,
                   bgi::kTriplexScriptFont}) {
    bgi::set_text_style(font, bgi::kHorizDir, 4);
    int w4 = bgi::text_width("Board Game"), h4 = bgi::text_height("Board Game");
    bgi::set_text_style(font, bgi::kHorizDir, 8);
    int w8 = bgi::text_width("Board Game"), h8 = bgi::text_height("Board Game");
    EXPECT_GT(w4, 0) << font;
    // Size 4 is the natural size and size 8 is 8/3 of it, so a width of 90 should become 240. The
    // tolerance leaves room for rounding.
    EXPECT_NEAR(w8, w4 * 8 / 3, 2) << font;
    EXPECT_NEAR(h8, h4 * 8 / 3, 2) << font;
    // Size 6 is set first to show that the user size replaces it: the results must be 3/2 and 2/1
    // of the size 4 measures.
    bgi::set_text_style(font, bgi::kHorizDir, 6);
    bgi::set_user_char_size(3, 2, 2, 1);
    EXPECT_NEAR(bgi::text_width("Board Game"), w4 * 3 / 2, 1)
        << "user size scales the natural size";
    EXPECT_NEAR(bgi::text_height("Board Game"), h4 * 2, 1);
    bgi::set_text_style(font, bgi::kHorizDir, 4);
    EXPECT_EQ(bgi::text_width("Board Game"), w4) << "a new style ends the user size";
  }
}

// Every text of the screens fits the place it is given.
TEST_F(BgiTest, ScreenTextsFitTheirPlaces) {
  struct Fit {
    int font, size;
    int mx, dx, my, dy;  // user size, 0 for none
    const char* text;
    int room;
  };
  const Fit fits[] = {
      // A 48-character question line in the 430-pixel question panel.
      {bgi::kSmallFont, 6, 3, 2, 2, 1, "Who won Best Supporting Actress for the picture?", 430},
      {bgi::kSmallFont, 6, 3, 2, 2, 1, "Which film won Best Picture in the year 1956 (?)", 430},
      // Button captions.
      {bgi::kSmallFont, 5, 0, 0, 0, 0, "Next ->", 58},
      {bgi::kSmallFont, 5, 0, 0, 0, 0, "<- Prev", 58},
      {bgi::kSmallFont, 5, 0, 0, 0, 0, "Person", 58},
      {bgi::kSmallFont, 5, 0, 0, 0, 0, "SetUp", 58},
      {bgi::kSmallFont, 5, 0, 0, 0, 0, "Board Game", 118},
      {bgi::kSmallFont, 5, 0, 0, 0, 0, "Fact Sheet", 118},
      {bgi::kSmallFont, 4, 0, 0, 0, 0, "4 of 4", 38},
      {bgi::kSmallFont, 4, 0, 0, 0, 0, "Done", 38},
      // Help page rows inside the 454-pixel page from x = 10.
      {bgi::kSmallFont, 6, 0, 0, 0, 0, "as long as questions are answered correctly.", 440},
      {bgi::kSmallFont, 6, 0, 0, 0, 0, "by clicking the box or typing the letter on", 440},
      // Keyboard page rows from x = 150 to the white box's edge at 500.
      {bgi::kSmallFont, 5, 0, 0, 0, 0, "a mouse.   Please make sure your \"Num Lock\"", 348},
      {bgi::kSmallFont, 5, 0, 0, 0, 0, "of your keyboard.  Movement is as follows:", 348},
      {bgi::kSansSerifFont, 4, 0, 0, 0, 0, "Keyboard Usage", 358},
      // The widest fact-sheet line: 20-letter name and 32-letter film in 535 pixels.
      {bgi::kSmallFont, 5, 0, 0, 0, 0,
       "Supporting Actress: Mmmmmmmmmm Wwwwwwww for Aaaaaaaaaa Bbbbbbbbb Cccccccccc", 535},
      {bgi::kSansSerifFont, 4, 0, 0, 0, 0, "68th Academy Awards", 538},
      // Dialog texts in the 360-pixel windows.
      {bgi::kSmallFont, 4, 0, 0, 0, 0, "Type up to 30 characters and hit enter to continue", 354},
      {bgi::kSmallFont, 6, 0, 0, 0, 0, "Type a Person's Name to search for", 354},
      {bgi::kSmallFont, 5, 0, 0, 0, 0, "Click mouse or hit any key to continue ...", 630},
  };
  for (const Fit& f : fits) {
    bgi::set_text_style(f.font, bgi::kHorizDir, f.size);
    // This has to follow set_text_style, since setting a style ends the user size.
    if (f.mx) bgi::set_user_char_size(f.mx, f.dx, f.my, f.dy);
    EXPECT_LE(bgi::text_width(f.text), f.room) << f.text;
    // The upper bound alone would pass for a font that measured nothing. For a room of 430 the
    // width must be above 143.
    EXPECT_GT(bgi::text_width(f.text), f.room / 3) << "implausibly small: " << f.text;
  }
  // A 30-character entry fits the text dialog from x + 130 to its right edge.
  bgi::set_text_style(bgi::kSmallFont, bgi::kHorizDir, 5);
  EXPECT_LE(bgi::text_width("The Best Years of Our Lives ab"), 360 - 130 - 3);
  // Token digits in Gothic 3 fit the disc of radius 15.
  bgi::set_text_style(bgi::kGothicFont, bgi::kHorizDir, 3);
  EXPECT_LE(bgi::text_height("4"), 22);
  EXPECT_LE(bgi::text_width("4"), 22);
}

TEST_F(BgiTest, PalettesAndBackground) {
  bgi::set_palette(3, 63);
  EXPECT_EQ(vpc::get_attribute(3), 63);
  bgi::set_bk_color(bgi::kBlue);
  EXPECT_EQ(vpc::get_attribute(0), 1);
  // This must also undo the two changes above: entry 3 goes from 63 back to 3, and entry 0 from 1
  // back to 0.
  bgi::set_all_palette(bgi::get_default_palette());
  const uint8_t expected[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(vpc::get_attribute(i), expected[i]) << i;
}

}  // namespace
