#include "engine/tile_map.h"

#include <filekit/files.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <gfxkit/gfx.h>
#include "engine/services.h"

uint8_t backgroundLayer[kMapColumns * kMapRows];
uint8_t foregroundLayer[kMapColumns * kMapRows];
uint8_t tileAttributes[kTileAttributes];
int16_t mapWidth = 0;
int16_t mapHeight = 0;

int16_t pageColumn = 0;
int16_t pageRow = 0;
int16_t fineX = 0;
int16_t fineY = 0;
int16_t displayedTop = 0;
int16_t displayedBottom = 239;
int16_t drawingTop = 240;
int16_t drawingBottom = 479;
int16_t displayedGrid = 0;
int16_t drawingGrid = 1;
bool scrollFlag = false;
int16_t viewLimitX = 0;
int16_t viewLimitY = 0;

uint8_t dirtyGrid[2][kPageColumns * kPageRows];

namespace {

constexpr int kPageHeight = 240;

// Cells outside the layers (a view beyond the arrays) read as tile 0 / no tile.
uint8_t cell(const uint8_t* layer, int column, int row, uint8_t outside) {
  if (column < 0 || column >= kMapColumns || row < 0 || row >= kMapRows) return outside;
  return layer[column * kMapRows + row];
}

[[noreturn]] void fatalFile(const char* name, const char* what) {
  char message[96];
  std::snprintf(message, sizeof message, "%s: %s", name, what);
  fatalExit(message);
}

}  // namespace

const char* parseMapFile(const uint8_t* data, size_t size) {
  if (size < 4) return "truncated";
  const int16_t w = static_cast<int16_t>(data[0] | (data[1] << 8));
  const int16_t h = static_cast<int16_t>(data[2] | (data[3] << 8));
  // At least one page tall, so that the view never leaves the map's rows.
  if (w < 1 || w > kMapColumns || h < kPageRows || h > kMapRows) return "bad map size";
  const size_t layer = static_cast<size_t>(w) * h;
  if (size - 4 < 2 * layer) return "truncated";
  const uint8_t* p = data + 4;
  for (int c = 0; c < w; ++c, p += h) std::memcpy(&backgroundLayer[c * kMapRows], p, h);
  for (int c = 0; c < w; ++c, p += h) std::memcpy(&foregroundLayer[c * kMapRows], p, h);
  mapWidth = w;
  mapHeight = h;
  return nullptr;
}

void loadLevelMap() {
  pageColumn = pageRow = fineX = fineY = 0;
  displayedTop = 0;
  displayedBottom = kPageHeight - 1;
  displayedGrid = 0;
  drawingTop = kPageHeight;
  drawingBottom = 2 * kPageHeight - 1;
  drawingGrid = 1;
  scrollFlag = false;

  // Foreground tiles arrive as a picture; the two 32-pixel columns go to the strip at x 320.
  gfx_move(0, kTileSheetTop);
  gfx_show_pcx(levelFileName(kNameForegroundTiles), 2);
  gfx_copy_rect(0, 31, 480, 591, 320, 591);
  gfx_copy_rect(32, 63, 480, 591, 320, 703);
  gfx_move(0, kTileSheetTop);
  gfx_show_pcx(levelFileName(kNameBackgroundTiles), 2);

  const char* mapName = levelFileName(kNameMap);
  constexpr size_t kMaxMapFile = 4 + 2 * kMapColumns * kMapRows + 4096;
  const filekit::ReadResult map = filekit::read_regular_file(mapName, kMaxMapFile);
  if (!map.ok()) fatalNotFound(mapName);
  const char* error =
      parseMapFile(reinterpret_cast<const uint8_t*>(map.bytes.data()), map.bytes.size());
  if (error != nullptr) fatalFile(mapName, error);

  const char* attrName = levelFileName(kNameTileAttributes);
  std::FILE* f = std::fopen(attrName, "rb");
  if (f == nullptr) fatalNotFound(attrName);
  const size_t got = std::fread(tileAttributes, 1, kTileAttributes, f);
  std::fclose(f);
  if (got != kTileAttributes) fatalFile(attrName, "truncated");

  viewLimitX = static_cast<int16_t>((mapWidth - 20) * 16);
  viewLimitY = static_cast<int16_t>(mapHeight * 16 - 200);
}

void drawBackgroundTile(int column, int row) {
  const int t = cell(backgroundLayer, column + pageColumn, row + pageRow, 0);
  const int sx = (t % 20) * 16;
  const int sy = kTileSheetTop + (t / 20) * 16;
  gfx_copy_rect(sx, sx + 15, sy, sy + 15, column * 16, drawingTop + row * 16 + 15);
}

void drawForegroundTile(int column, int row) {
  const int f = cell(foregroundLayer, column + pageColumn, row + pageRow, 0xFF);
  if (f > 27) return;
  const int sx = 320 + (f % 2) * 16;
  const int sy = kTileSheetTop + (f / 2) * 16;
  gfx_copy_rect_transparent(sx, sx + 15, sy, sy + 15, column * 16, drawingTop + row * 16 + 15);
}

void placeView(int x, int y) {
  if (x <= 15) {
    pageColumn = 0;
    fineX = static_cast<int16_t>(x);
  } else if (x < viewLimitX) {
    pageColumn = static_cast<int16_t>(x / 16 - 1);
    fineX = static_cast<int16_t>(x % 16 + 16);
  } else {
    pageColumn = static_cast<int16_t>(viewLimitX / 16 - 2);
    fineX = 32;
  }
  if (y <= 15) {
    pageRow = 0;
    fineY = static_cast<int16_t>(y);
  } else if (y < viewLimitY) {
    pageRow = static_cast<int16_t>(y / 16 - 1);
    fineY = static_cast<int16_t>(y % 16 + 16);
  } else {
    pageRow = static_cast<int16_t>(viewLimitY / 16 - 2);
    fineY = 40;
  }
  for (int c = 0; c < kPageColumns; ++c) {
    for (int r = 0; r < kPageRows; ++r) {
      drawBackgroundTile(c, r);
      drawForegroundTile(c, r);
    }
  }
  std::memset(dirtyGrid[drawingGrid], 0, sizeof dirtyGrid[drawingGrid]);
}

int scrollUp(int n) {
  if (fineY >= n) {
    fineY = static_cast<int16_t>(fineY - n);
  } else {
    if (pageRow <= 0) return -1;
    --pageRow;
    fineY = static_cast<int16_t>(fineY - n + 16);
    scrollFlag = true;
  }
  return 1;
}

void scrollCatchUp() {
  if (!scrollFlag) return;
  gfx_copy_rect(0, kSurfaceWidth - 1, displayedTop, displayedTop + 223, 0, drawingBottom);
  for (int c = 0; c < kPageColumns; ++c) drawBackgroundTile(c, 0);
  uint8_t* drawing = dirtyGrid[drawingGrid];
  const uint8_t* displayed = dirtyGrid[displayedGrid];
  for (int c = 0; c < kPageColumns; ++c) {
    std::memcpy(drawing + c * kPageRows + 1, displayed + c * kPageRows, kPageRows - 1);
  }
}

void restoreMarkedTiles() {
  uint8_t* grid = dirtyGrid[drawingGrid];
  for (int c = 0; c < kPageColumns; ++c) {
    for (int r = 0; r < kPageRows; ++r) {
      if (grid[c * kPageRows + r]) drawBackgroundTile(c, r);
    }
  }
  std::memset(grid, 0, sizeof dirtyGrid[0]);
}

void flipPages() {
  std::swap(displayedTop, drawingTop);
  displayedBottom = static_cast<int16_t>(displayedTop + kPageHeight - 1);
  drawingBottom = static_cast<int16_t>(drawingTop + kPageHeight - 1);
  std::swap(displayedGrid, drawingGrid);
  gfx_pan(fineX, displayedTop + fineY);
}

void copyDisplayedPage() {
  gfx_copy_rect(0, kSurfaceWidth - 1, displayedTop, displayedBottom, 0, drawingBottom);
  std::memcpy(dirtyGrid[drawingGrid], dirtyGrid[displayedGrid], sizeof dirtyGrid[0]);
}
