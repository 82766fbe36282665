/*
 * Checks the scrolling tile view: placing it on the map, scrolling up, flipping its two pages,
 * repainting marked tiles and parsing a map file. The tests expect background tile (c + 3 * row) %
 * 240 at map cell (c, row), so a page's pixels tell which map row they came from. The pages are
 * 240 rows each, one below the other, with a dirty grid apiece. Drawing goes to the hidden page, a
 * flip shows it, and a copy then brings the other page level.
 */
#include "engine/tile_map.h"

#include <gtest/gtest.h>

#include "play_fixture.h"

using namespace kelvo;

using namespace play_fixture;

namespace {

// Whether page tile (c, r) of the page at top shows background tile t (and no foreground).
bool showsBackground(int top, int c, int r, int t) {
  // Tile (1, 2) covers x 16 to 31 and y 32 to 47 below top; one differing pixel is enough to fail.
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      if (*at(c * 16 + x, top + r * 16 + y) != backgroundPixel(t, x, y)) return false;
    }
  }
  return true;
}

}  // namespace

// Within the limits pageRow * 16 + fineY gives back the y asked for: 700 becomes 42 * 16 + 28. The
// page starts one tile before the one that holds the coordinate, so the fine offset there is 16 to
// 31; below 16 there is no earlier tile and it stays 0 to 15.
TEST(PlaceView, ClampsToTheMapEdges) {
  setUpPlay(30, 100);  // view limits x 160, y 1400
  struct Case {
    int x, y;
    int column, fineX, row, fineY;
  };
  // The page is 22 tiles wide, so the last column it can start at is 30 - 22 = 8, which leaves
  // fineX 160 - 8 * 16 = 32.
  const Case cases[] = {
      {0, 0, 0, 0, 0, 0},         {15, 15, 0, 15, 0, 15},     {16, 16, 0, 16, 0, 16},
      {100, 700, 5, 20, 42, 28},  {159, 1399, 8, 31, 86, 23}, {160, 1400, 8, 32, 85, 40},
      {500, 6000, 8, 32, 85, 40},  // beyond the limits: the map's right and bottom edges
  };
  for (const Case& c : cases) {
    placeView(c.x, c.y);
    EXPECT_EQ(view.pageColumn, c.column) << c.x << "," << c.y;
    EXPECT_EQ(view.fineX, c.fineX) << c.x << "," << c.y;
    EXPECT_EQ(view.pageRow, c.row) << c.x << "," << c.y;
    EXPECT_EQ(view.fineY, c.fineY) << c.x << "," << c.y;
  }
  // At the bottom edge the window's last row is the map's last row.
  EXPECT_EQ(viewTop() + 200, 100 * 16);
}

TEST(PlaceView, DrawsBackgroundAndForegroundOnTheDrawingPageOnly) {
  setUpPlay(22, 40);
  const auto displayedBefore = page(view.displayedTop);
  // A stale mark: placeView redraws the whole page, so this grid must come out empty, as the last
  // check asks.
  view.dirtyGrid[view.drawingGrid][7] = 1;
  placeView(0, 6000);  // bottom of the map: page row 40 - 15 = 25
  ASSERT_EQ(view.pageRow, 25);
  EXPECT_EQ(page(view.displayedTop), displayedBefore);
  for (int c = 0; c < kPageColumns; ++c) {
    for (int r = 0; r < kPageRows; ++r) {
      EXPECT_TRUE(showsBackground(view.drawingTop, c, r, (c + 3 * (r + view.pageRow)) % 240))
          << c << "," << r;
    }
  }
  tileMap.foregroundLayer[3 * kMapRows + 30] = 0;   // foreground tile 0 is a tile
  tileMap.foregroundLayer[4 * kMapRows + 30] = 27;  // the last one
  tileMap.foregroundLayer[5 * kMapRows + 30] = 28;  // 28 and above mean none
  placeView(0, 6000);
  const int r = 30 - view.pageRow;
  // Foreground tiles 0 and 27 lie over background tiles 93 and 94.
  for (int f : {0, 27}) {
    const int c = f == 0 ? 3 : 4;
    const int t = (c + 3 * 30) % 240;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        // A foreground pixel of 0 is see-through, so the background must show there.
        const uint8_t fg = foregroundPixel(f, x, y);
        ASSERT_EQ(*at(c * 16 + x, view.drawingTop + r * 16 + y),
                  fg ? fg : backgroundPixel(t, x, y));
      }
    }
  }
  EXPECT_TRUE(showsBackground(view.drawingTop, 5, r, (5 + 3 * 30) % 240));
  for (uint8_t flag : view.dirtyGrid[view.drawingGrid]) EXPECT_EQ(flag, 0);
}

// Read the position as row * 16 + fine: 5/2 is 82, less 3 is 79, which is 4/15. Crossing into
// another row raises scrollFlag, while stopping at fine 0 does not. A step past the map's top
// returns -1 and is refused whole: 0/2 by 3 stays at 0/2.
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
    // State is set afresh for each case, the flag too, or one raised earlier would spoil the next
    // check.
    view.pageRow = static_cast<int16_t>(c.row);
    view.fineY = static_cast<int16_t>(c.fine);
    view.scrollFlag = false;
    EXPECT_EQ(scrollUp(c.n), c.result) << c.row << "/" << c.fine << " by " << c.n;
    EXPECT_EQ(view.pageRow, c.rowAfter) << c.row << "/" << c.fine << " by " << c.n;
    EXPECT_EQ(view.fineY, c.fineAfter) << c.row << "/" << c.fine << " by " << c.n;
    EXPECT_EQ(view.scrollFlag, c.flag) << c.row << "/" << c.fine << " by " << c.n;
  }
}

TEST(ScrollFrame, ShiftsThePageOneTileAndLeavesBothPagesEqualAfterTheFlip) {
  setUpPlay(22, 100);
  // placeView draws only the hidden page, so the flip and the copy are needed to start from two
  // equal pages.
  placeView(0, 6000);
  flipPages();
  copyDisplayedPage();
  ASSERT_EQ(view.fineY, 40);
  // Scroll until a tile row is crossed, as the ship does one pixel a frame.
  while (view.fineY > 0) ASSERT_EQ(scrollUp(1), 1);
  // Something was drawn over the displayed page and marked there.
  view.dirtyGrid[view.displayedGrid][2 * kPageRows + 3] = 1;
  // This mark is in the last page row, so the shift pushes it off the page; the one above moves on
  // to row 4.
  view.dirtyGrid[view.displayedGrid][9 * kPageRows + 14] = 1;
  *at(40, view.displayedTop + 50) = 0;
  // Taken after the damage, so the zero pixel must travel too, from row 50 in tile (2, 3) to row
  // 66 in tile (2, 4).
  const auto shownBefore = page(view.displayedTop);
  uint8_t gridBefore[kPageColumns * kPageRows];
  std::memcpy(gridBefore, view.dirtyGrid[view.displayedGrid], sizeof gridBefore);

  // Goes from 85/0 to 84/15, the crossing that scrollCatchUp has to follow.
  ASSERT_EQ(scrollUp(1), 1);
  ASSERT_TRUE(view.scrollFlag);
  scrollCatchUp();
  // The old picture moved down by exactly 16 rows; row 0 shows the new map row.
  const auto drawn = page(view.drawingTop);
  for (int y = 16; y < 240; ++y) {
    ASSERT_EQ(std::memcmp(&drawn[y * 352], &shownBefore[(y - 16) * 352], 352), 0) << "row " << y;
  }
  for (int c = 0; c < kPageColumns; ++c) {
    EXPECT_TRUE(showsBackground(view.drawingTop, c, 0, (c + 3 * view.pageRow) % 240));
    for (int r = 1; r < kPageRows; ++r) {
      EXPECT_EQ(view.dirtyGrid[view.drawingGrid][c * kPageRows + r],
                gridBefore[c * kPageRows + r - 1]);
    }
  }
  // The moved marks repaint the damage while the page is still hidden; only then is it shown and
  // copied, marks included.
  restoreMarkedTiles();
  flipPages();
  copyDisplayedPage();
  view.scrollFlag = false;
  EXPECT_EQ(page(view.drawingTop), page(view.displayedTop));
  EXPECT_EQ(std::memcmp(view.dirtyGrid[0], view.dirtyGrid[1], sizeof view.dirtyGrid[0]), 0);
  EXPECT_EQ(vpc::pan_y(), view.displayedTop + view.fineY);
  EXPECT_EQ(vpc::pan_x(), view.fineX);
}

// The fine offsets survive a flip, so pan_y is 240 + 21 = 261 and then 0 + 21.
TEST(FlipPages, SwapsPagesAndGridsAndPans) {
  setUpPlay();
  view.fineX = 7;
  view.fineY = 21;
  flipPages();
  EXPECT_EQ(view.displayedTop, 240);
  EXPECT_EQ(view.displayedBottom, 479);
  EXPECT_EQ(view.drawingTop, 0);
  EXPECT_EQ(view.drawingBottom, 239);
  EXPECT_EQ(view.displayedGrid, 1);
  EXPECT_EQ(view.drawingGrid, 0);
  EXPECT_EQ(vpc::pan_x(), 7);
  EXPECT_EQ(vpc::pan_y(), 261);
  flipPages();
  EXPECT_EQ(view.displayedTop, 0);
  EXPECT_EQ(vpc::pan_y(), 21);
}

TEST(RestoreMarkedTiles, RedrawsOnlyMarkedTilesAndClearsTheGrid) {
  setUpPlay();
  placeView(0, 0);
  // Paint over two tiles; mark only one of them.
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      *at(16 + x, view.drawingTop + 32 + y) = 0;
      *at(48 + x, view.drawingTop + 32 + y) = 0;
    }
  }
  // Grids are indexed by column, then row: this is tile (1, 2), at x 16. Tile (3, 2), at x 48,
  // stays unmarked and must keep its zeros.
  view.dirtyGrid[view.drawingGrid][1 * kPageRows + 2] = 1;
  restoreMarkedTiles();
  EXPECT_TRUE(showsBackground(view.drawingTop, 1, 2, (1 + 3 * 2) % 240));
  EXPECT_EQ(*at(48, view.drawingTop + 32), 0);
  for (uint8_t flag : view.dirtyGrid[view.drawingGrid]) EXPECT_EQ(flag, 0);
}

// The file holds width and height, low byte first, then the background and the foreground layer,
// column by column.
TEST(MapFile, ParsesColumnsAndRefusesBadSizes) {
  std::vector<uint8_t> file = {3, 0, 15, 0};
  for (int layer = 0; layer < 2; ++layer) {
    for (int c = 0; c < 3; ++c) {
      for (int r = 0; r < 15; ++r) file.push_back(static_cast<uint8_t>(layer * 100 + c * 20 + r));
    }
  }
  ASSERT_EQ(parseMapFile(file.data(), file.size()), nullptr);
  EXPECT_EQ(tileMap.mapWidth, 3);
  EXPECT_EQ(tileMap.mapHeight, 15);
  // In memory a column takes kMapRows entries whatever the map's height, unlike the 15 of the
  // file.
  EXPECT_EQ(tileMap.backgroundLayer[2 * kMapRows + 14], 2 * 20 + 14);
  EXPECT_EQ(tileMap.foregroundLayer[1 * kMapRows + 0], 100 + 20);

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // One byte short of the 4 + 2 * 3 * 15 = 94 that the header calls for.
  std::vector<uint8_t> cut(file.begin(), file.end() - 1);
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
  EXPECT_EQ(tileMap.mapWidth, 3) << "a refused file changes nothing";
}
