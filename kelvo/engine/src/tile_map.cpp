/*
 * Holds the level's two tile layers and the scrolling view, drawn on two pages that take turns on
 * screen. loadLevelMap fills the layers and resets the view, and placeView then draws a whole
 * page. During play scrollUp moves the view, scrollCatchUp shifts the picture when a tile row was
 * crossed, restoreMarkedTiles redraws the tiles under actors, and flipPages shows the result. Each
 * page has its own dirty grid that is swapped with it, so marks stay with the picture they
 * describe.
 */
#include "engine/tile_map.h"

#include <gfxkit/gfx.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/data_files.h"
#include "engine/services.h"

namespace kelvo {

TileMap tileMap;
View view;

namespace {

constexpr int kPageHeight = 240;

// Cells outside the layers (a view beyond the arrays) read as tile 0 / no tile.
uint8_t cell(const uint8_t* layer, int column, int row, uint8_t outside) {
  if (column < 0 || column >= kMapColumns || row < 0 || row >= kMapRows) return outside;
  // Layers are stored column by column, so the next row is the next byte and the next column is
  // kMapRows bytes on.
  return layer[column * kMapRows + row];
}

}  // namespace

// Returns nullptr or the reason for refusal. Every check comes before the first write, so a
// refused file leaves tileMap as it was.
const char* parseMapFile(const uint8_t* data, size_t size) {
  if (size < 4) return "truncated";
  const int16_t w = static_cast<int16_t>(data[0] | (data[1] << 8));
  const int16_t h = static_cast<int16_t>(data[2] | (data[3] << 8));
  // At least one page tall, so that the view never leaves the map's rows.
  if (w < 1 || w > kMapColumns || h < kPageRows || h > kMapRows) return "bad map size";
  const size_t layer = static_cast<size_t>(w) * h;
  // The size is at least 4 here, so the subtraction cannot wrap.
  if (size - 4 < 2 * layer) return "truncated";
  const uint8_t* p = data + 4;
  // The file packs columns h bytes long, while the array spaces them kMapRows apart, so each
  // column is copied by itself. Cells beyond w and h are not cleared.
  for (int c = 0; c < w; ++c, p += h) std::memcpy(&tileMap.backgroundLayer[c * kMapRows], p, h);
  for (int c = 0; c < w; ++c, p += h) std::memcpy(&tileMap.foregroundLayer[c * kMapRows], p, h);
  tileMap.mapWidth = w;
  tileMap.mapHeight = h;
  return nullptr;
}

void loadLevelMap() {
  // The upper page shows, unscrolled; the limits follow from the new map below.
  view = {};

  // Foreground tiles arrive as a picture; the two 32-pixel columns go to the strip at x 320.
  // A level cannot be played over the last level's tiles: its pictures must show.
  const char* foreName = levelFileName(kNameForegroundTiles);
  gfx_move(0, kTileSheetTop);
  if (!showPicture(foreName, 2)) fatalNotFound(foreName);
  gfx_copy_rect(0, 31, 480, 591, 320, 591);
  gfx_copy_rect(32, 63, 480, 591, 320, 703);
  const char* backName = levelFileName(kNameBackgroundTiles);
  // This picture goes where the foreground one was, so the strip copies above must be done first.
  gfx_move(0, kTileSheetTop);
  if (!showPicture(backName, 2)) fatalNotFound(backName);

  // The largest map the format allows; bytes after a map are not its own.
  const char* mapName = levelFileName(kNameMap);
  constexpr size_t kMaxMapFile = 4 + 2 * kMapColumns * kMapRows;
  const DataFile map = readDataFile(mapName, kMaxMapFile);
  if (map.status != DataRead::ok) fatalUnreadable(mapName, map.status);
  const char* error =
      parseMapFile(reinterpret_cast<const uint8_t*>(map.bytes.data()), map.bytes.size());
  if (error != nullptr) fatalFile(mapName, error);

  const char* attrName = levelFileName(kNameTileAttributes);
  const DataFile attributes = readDataFile(attrName, kTileAttributes);
  if (attributes.status != DataRead::ok) fatalUnreadable(attrName, attributes.status);
  // A level needs its whole attribute file, though play reads none of it.
  if (attributes.bytes.size() != kTileAttributes) fatalFile(attrName, "truncated");

  // The limits are the furthest view origin for a window of 320 by 200 pixels: 100 rows give 1600
  // - 200 = 1400.
  view.viewLimitX = static_cast<int16_t>((tileMap.mapWidth - 20) * 16);
  view.viewLimitY = static_cast<int16_t>(tileMap.mapHeight * 16 - 200);
}

void drawBackgroundTile(int column, int row) {
  const int t = cell(tileMap.backgroundLayer, column + view.pageColumn, row + view.pageRow, 0);
  // The sheet is 20 tiles wide: tile 45 is column 5 of row 2, so its x is 80.
  const int sx = (t % 20) * 16;
  const int sy = kTileSheetTop + (t / 20) * 16;
  gfx_copy_rect(sx, sx + 15, sy, sy + 15, column * 16, view.drawingTop + row * 16 + 15);
}

void drawForegroundTile(int column, int row) {
  const int f = cell(tileMap.foregroundLayer, column + view.pageColumn, row + view.pageRow, 0xFF);
  // The strip holds 14 rows of 2 tiles, numbers 0 to 27; anything higher, such as the 0xFF for
  // outside cells, draws nothing.
  if (f > 27) return;
  const int sx = 320 + (f % 2) * 16;
  const int sy = kTileSheetTop + (f / 2) * 16;
  gfx_copy_rect_transparent(sx, sx + 15, sy, sy + 15, column * 16, view.drawingTop + row * 16 + 15);
}

void placeView(int x, int y) {
  if (x <= 15) {
    view.pageColumn = 0;
    view.fineX = static_cast<int16_t>(x);
  } else if (x < view.viewLimitX) {
    // The page starts one tile before the view, leaving room to scroll back: x 100 gives column 5
    // and fineX 20, and 5 * 16 + 20 is 100.
    view.pageColumn = static_cast<int16_t>(x / 16 - 1);
    view.fineX = static_cast<int16_t>(x % 16 + 16);
  } else {
    view.pageColumn = static_cast<int16_t>(view.viewLimitX / 16 - 2);
    view.fineX = 32;
  }
  if (y <= 15) {
    view.pageRow = 0;
    view.fineY = static_cast<int16_t>(y);
  } else if (y < view.viewLimitY) {
    view.pageRow = static_cast<int16_t>(y / 16 - 1);
    view.fineY = static_cast<int16_t>(y % 16 + 16);
  } else {
    // At the limit the page ends with the map: 1400 gives row 85, and 85 * 16 + 40 is 1400 again.
    view.pageRow = static_cast<int16_t>(view.viewLimitY / 16 - 2);
    view.fineY = 40;
  }
  for (int c = 0; c < kPageColumns; ++c) {
    for (int r = 0; r < kPageRows; ++r) {
      drawBackgroundTile(c, r);
      drawForegroundTile(c, r);
    }
  }
  std::memset(view.dirtyGrid[view.drawingGrid], 0, sizeof view.dirtyGrid[view.drawingGrid]);
}

// Returns -1 at the top of the map, with nothing moved. Otherwise a crossing takes one row: from
// row 10 and fineY 0, a step of 1 gives row 9 and fineY 15. As only one row is taken per call, n
// must not exceed 16.
int scrollUp(int n) {
  if (view.fineY >= n) {
    view.fineY = static_cast<int16_t>(view.fineY - n);
  } else {
    if (view.pageRow <= 0) return -1;
    --view.pageRow;
    view.fineY = static_cast<int16_t>(view.fineY - n + 16);
    view.scrollFlag = true;
  }
  return 1;
}

void scrollCatchUp() {
  if (!view.scrollFlag) return;
  // Copies the upper 14 tile rows of the shown page one tile lower, which frees row 0 for the new
  // map row.
  gfx_copy_rect(0, kSurfaceWidth - 1, view.displayedTop, view.displayedTop + 223, 0,
                view.drawingBottom);
  for (int c = 0; c < kPageColumns; ++c) drawBackgroundTile(c, 0);
  uint8_t* drawing = view.dirtyGrid[view.drawingGrid];
  const uint8_t* displayed = view.dirtyGrid[view.displayedGrid];
  for (int c = 0; c < kPageColumns; ++c) {
    // The copied picture includes its actors, so their marks move down one row with it.
    std::memcpy(drawing + c * kPageRows + 1, displayed + c * kPageRows, kPageRows - 1);
  }
}

void restoreMarkedTiles() {
  uint8_t* grid = view.dirtyGrid[view.drawingGrid];
  for (int c = 0; c < kPageColumns; ++c) {
    for (int r = 0; r < kPageRows; ++r) {
      if (grid[c * kPageRows + r]) drawBackgroundTile(c, r);
    }
  }
  // Cleared before the actors are drawn, since drawActor marks this same grid for the page's next
  // turn.
  std::memset(grid, 0, sizeof view.dirtyGrid[0]);
}

void flipPages() {
  std::swap(view.displayedTop, view.drawingTop);
  // Both bottoms follow from the swapped tops, so they are set after the swap.
  view.displayedBottom = static_cast<int16_t>(view.displayedTop + kPageHeight - 1);
  view.drawingBottom = static_cast<int16_t>(view.drawingTop + kPageHeight - 1);
  std::swap(view.displayedGrid, view.drawingGrid);
  gfx_pan(view.fineX, view.displayedTop + view.fineY);
}

void copyDisplayedPage() {
  gfx_copy_rect(0, kSurfaceWidth - 1, view.displayedTop, view.displayedBottom, 0,
                view.drawingBottom);
  // The copy brings the drawn actors along, so the marks that will erase them must come too.
  std::memcpy(view.dirtyGrid[view.drawingGrid], view.dirtyGrid[view.displayedGrid],
              sizeof view.dirtyGrid[0]);
}

}  // namespace kelvo
