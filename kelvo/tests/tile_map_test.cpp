/*
 * Checks how a tile map is drawn on two pages, one displayed and one for drawing, and how the view
 * moves over it. The position lives in globals as a page row and column plus fine pixel offsets,
 * so the drawing and scrolling tests start from setUpPlay. A scrolled frame runs scrollUp,
 * scrollCatchUp, restoreMarkedTiles, flipPages and copyDisplayedPage in that order, while
 * placeView redraws a whole page. Expected pictures come from the background tile number (column +
 * 3 * row) % 240 at each map place. The last test feeds raw bytes to the map parser.
 */
#include "engine/tile_map.h"

#include <gtest/gtest.h>

#include "play_fixture.h"

using namespace play_fixture;

namespace {

// Whether page tile (c, r) of the page at top shows background tile t (and no foreground).
bool showsBackground(int top, int c, int r, int t) {
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      if (*at(c * 16 + x, top + r * 16 + y) != backgroundPixel(t, x, y)) return false;
    }
  }
  return true;
}

}  // namespace

// Page position times 16 plus the fine offset must give the clamped view position. Away from the
// edges the page starts one tile before the view: for x 100, 100 / 16 is 6, the column is 5, and
// the fine offset is 100 - 80 = 20.
TEST(PlaceView, ClampsToTheMapEdges) {
  setUpPlay(30, 100);  // view limits x 160, y 1400
  struct Case {
    int x, y;
    int column, fineX, row, fineY;
  };
  // At the limits the page stops at the last place where it fits the map, column 30 - 22 = 8 and
  // row 100 - 15 = 85, so the fine offsets grow to 32 and 40. One pixel earlier, row 86 with fine
  // 23 is still valid because the view ends at 86 * 16 + 23 + 200 = 1599, inside the map's 1600
  // rows.
  const Case cases[] = {
      {0, 0, 0, 0, 0, 0},         {15, 15, 0, 15, 0, 15},     {16, 16, 0, 16, 0, 16},
      {100, 700, 5, 20, 42, 28},  {159, 1399, 8, 31, 86, 23}, {160, 1400, 8, 32, 85, 40},
      {500, 6000, 8, 32, 85, 40},  // beyond the limits: the map's right and bottom edges
  };
  for (const Case& c : cases) {
    placeView(c.x, c.y);
    EXPECT_EQ(pageColumn, c.column) << c.x << "," << c.y;
    EXPECT_EQ(fineX, c.fineX) << c.x << "," << c.y;
    EXPECT_EQ(pageRow, c.row) << c.x << "," << c.y;
    EXPECT_EQ(fineY, c.fineY) << c.x << "," << c.y;
  }
  // At the bottom edge the window's last row is the map's last row.
  EXPECT_EQ(viewTop() + 200, 100 * 16);
}

TEST(PlaceView, DrawsBackgroundAndForegroundOnTheDrawingPageOnly) {
  setUpPlay(22, 40);
  const auto displayedBefore = page(displayedTop);
  // A stale mark, set so that the check at the end can tell that a full redraw leaves the drawing
  // grid empty.
  dirtyGrid[drawingGrid][7] = 1;
  placeView(0, 6000);  // bottom of the map: page row 40 - 15 = 25
  ASSERT_EQ(pageRow, 25);
  EXPECT_EQ(page(displayedTop), displayedBefore);
  for (int c = 0; c < kPageColumns; ++c) {
    for (int r = 0; r < kPageRows; ++r) {
      EXPECT_TRUE(showsBackground(drawingTop, c, r, (c + 3 * (r + pageRow)) % 240))
          << c << "," << r;
    }
  }
  // Layers are stored column by column with a stride of kMapRows, whatever the map's height, so
  // this is column 3, row 30. That row lies on the page at 30 - 25 = 5.
  foregroundLayer[3 * kMapRows + 30] = 0;   // foreground tile 0 is a tile
  foregroundLayer[4 * kMapRows + 30] = 27;  // the last one
  foregroundLayer[5 * kMapRows + 30] = 28;  // 28 and above mean none
  placeView(0, 6000);
  const int r = 30 - pageRow;
  for (int f : {0, 27}) {
    const int c = f == 0 ? 3 : 4;
    const int t = (c + 3 * 30) % 240;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        // Foreground pixel value 0 is transparent and lets the background tile show through.
        const uint8_t fg = foregroundPixel(f, x, y);
        ASSERT_EQ(*at(c * 16 + x, drawingTop + r * 16 + y), fg ? fg : backgroundPixel(t, x, y));
      }
    }
  }
  EXPECT_TRUE(showsBackground(drawingTop, 5, r, (5 + 3 * 30) % 240));
  for (uint8_t flag : dirtyGrid[drawingGrid]) EXPECT_EQ(flag, 0);
}

// A step is n pixels. Going below fine 0 borrows 16 from the page row: row 5, fine 2, by 3 gives
// row 4, fine 15, and raises scrollFlag. At row 0 there is nothing to borrow, so the step returns
// -1 and leaves the position alone, even where part of it would fit.
TEST(ScrollUp, MovesFineYThenThePageRow) {
  setUpPlay(22, 100);
  struct Case {
    int row, fine, n;
    int result, rowAfter, fineAfter;
    bool flag;
  };
  const Case cases[] = {
      {5, 3, 1, 1, 5, 2, false},  {5, 1, 1, 1, 5, 0, false}, {5, 0, 1, 1, 4, 15, true},
      {5, 2, 3, 1, 4, 15, true},  {0, 1, 1, 1, 0, 0, false}, {0, 0, 1, -1, 0, 0, false},
      {0, 2, 3, -1, 0, 2, false},
  };
  for (const Case& c : cases) {
    pageRow = static_cast<int16_t>(c.row);
    fineY = static_cast<int16_t>(c.fine);
    // The cases share this global, so a flag raised by one would leak into the next.
    scrollFlag = false;
    EXPECT_EQ(scrollUp(c.n), c.result) << c.row << "/" << c.fine << " by " << c.n;
    EXPECT_EQ(pageRow, c.rowAfter) << c.row << "/" << c.fine << " by " << c.n;
    EXPECT_EQ(fineY, c.fineAfter) << c.row << "/" << c.fine << " by " << c.n;
    EXPECT_EQ(scrollFlag, c.flag) << c.row << "/" << c.fine << " by " << c.n;
  }
}

TEST(ScrollFrame, ShiftsThePageOneTileAndLeavesBothPagesEqualAfterTheFlip) {
  setUpPlay(22, 100);
  placeView(0, 6000);
  // Showing the fresh page and copying it back gives both pages the same picture before scrolling
  // starts.
  flipPages();
  copyDisplayedPage();
  ASSERT_EQ(fineY, 40);
  // Scroll until a tile row is crossed, as the ship does one pixel a frame.
  while (fineY > 0) ASSERT_EQ(scrollUp(1), 1);
  // Something was drawn over the displayed page and marked there.
  dirtyGrid[displayedGrid][2 * kPageRows + 3] = 1;
  // This mark is in the last page row, so the shift must push it off the grid. The other one,
  // column 2 row 3, covers the pixel changed at (40, 50) and must move to row 4 with it.
  dirtyGrid[displayedGrid][9 * kPageRows + 14] = 1;
  *at(40, displayedTop + 50) = 0;
  // Taken after the pixel change, so the comparison below also proves that overdrawn pixels are
  // carried along.
  const auto shownBefore = page(displayedTop);
  uint8_t gridBefore[kPageColumns * kPageRows];
  std::memcpy(gridBefore, dirtyGrid[displayedGrid], sizeof gridBefore);

  ASSERT_EQ(scrollUp(1), 1);
  ASSERT_TRUE(scrollFlag);
  scrollCatchUp();
  // The old picture moved down by exactly 16 rows; row 0 shows the new map row.
  const auto drawn = page(drawingTop);
  for (int y = 16; y < 240; ++y) {
    ASSERT_EQ(std::memcmp(&drawn[y * 352], &shownBefore[(y - 16) * 352], 352), 0) << "row " << y;
  }
  for (int c = 0; c < kPageColumns; ++c) {
    EXPECT_TRUE(showsBackground(drawingTop, c, 0, (c + 3 * pageRow) % 240));
    // Starts at 1 because row 0 is newly drawn and has no old row to take its marks from.
    for (int r = 1; r < kPageRows; ++r) {
      EXPECT_EQ(dirtyGrid[drawingGrid][c * kPageRows + r], gridBefore[c * kPageRows + r - 1]);
    }
  }
  // Restoring must come before the flip: it wipes the carried-over drawing at its shifted place,
  // so the page that becomes visible is pure map and the copy then makes the other page match.
  restoreMarkedTiles();
  flipPages();
  copyDisplayedPage();
  scrollFlag = false;
  EXPECT_EQ(page(drawingTop), page(displayedTop));
  EXPECT_EQ(std::memcmp(dirtyGrid[0], dirtyGrid[1], sizeof dirtyGrid[0]), 0);
  EXPECT_EQ(vpc::pan_y(), displayedTop + fineY);
  EXPECT_EQ(vpc::pan_x(), fineX);
}

TEST(FlipPages, SwapsPagesAndGridsAndPans) {
  setUpPlay();
  fineX = 7;
  fineY = 21;
  // The pan follows the page just shown: its top 240 plus fineY 21 gives 261, and the second flip
  // returns to 0 + 21.
  flipPages();
  EXPECT_EQ(displayedTop, 240);
  EXPECT_EQ(displayedBottom, 479);
  EXPECT_EQ(drawingTop, 0);
  EXPECT_EQ(drawingBottom, 239);
  EXPECT_EQ(displayedGrid, 1);
  EXPECT_EQ(drawingGrid, 0);
  EXPECT_EQ(vpc::pan_x(), 7);
  EXPECT_EQ(vpc::pan_y(), 261);
  flipPages();
  EXPECT_EQ(displayedTop, 0);
  EXPECT_EQ(vpc::pan_y(), 21);
}

TEST(RestoreMarkedTiles, RedrawsOnlyMarkedTilesAndClearsTheGrid) {
  setUpPlay();
  placeView(0, 0);
  // Paint over two tiles; mark only one of them.
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      *at(16 + x, drawingTop + 32 + y) = 0;
      *at(48 + x, drawingTop + 32 + y) = 0;
    }
  }
  // The grid index is column * kPageRows + row, so this marks the tile at x 16 to 31, y 32 to 47.
  // The painted tile at x 48 is column 3 and stays unmarked.
  dirtyGrid[drawingGrid][1 * kPageRows + 2] = 1;
  restoreMarkedTiles();
  EXPECT_TRUE(showsBackground(drawingTop, 1, 2, (1 + 3 * 2) % 240));
  EXPECT_EQ(*at(48, drawingTop + 32), 0);
  for (uint8_t flag : dirtyGrid[drawingGrid]) EXPECT_EQ(flag, 0);
}

TEST(MapFile, ParsesColumnsAndRefusesBadSizes) {
  // The header is width then height, each 16 bits with the low byte first. The background layer
  // follows, then the foreground, each column by column, which makes 4 + 2 * 3 * 15 = 94 bytes.
  std::vector<uint8_t> file = {3, 0, 15, 0};
  for (int layer = 0; layer < 2; ++layer) {
    for (int c = 0; c < 3; ++c) {
      for (int r = 0; r < 15; ++r) file.push_back(static_cast<uint8_t>(layer * 100 + c * 20 + r));
    }
  }
  // A null result means success; a refusal returns something non-null.
  ASSERT_EQ(parseMapFile(file.data(), file.size()), nullptr);
  EXPECT_EQ(mapWidth, 3);
  EXPECT_EQ(mapHeight, 15);
  EXPECT_EQ(backgroundLayer[2 * kMapRows + 14], 2 * 20 + 14);
  EXPECT_EQ(foregroundLayer[1 * kMapRows + 0], 100 + 20);

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> cut(file.begin(), file.end() - 1);
  // Sizes are read as signed: FF FF is -1. The height bytes 59 02 are 0x0259 = 601, one over the
  // limit, and 14 is one short of the 15 rows of a page.
  const Case bad[] = {
      {"empty", {}},
      {"size only half there", {3, 0, 15}},
      {"layers cut short", cut},
      {"wider than 30", {31, 0, 15, 0}},
      {"taller than 600", {3, 0, 0x59, 0x02}},
      {"negative width", {0xFF, 0xFF, 15, 0}},
      {"shorter than a page", {3, 0, 14, 0}},
  };
  for (const Case& c : bad) {
    EXPECT_NE(parseMapFile(c.bytes.data(), c.bytes.size()), nullptr) << c.what;
  }
  EXPECT_EQ(mapWidth, 3) << "a refused file changes nothing";
}
