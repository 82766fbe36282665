#pragma once
#include <cstddef>
#include <cstdint>

// The level's tile map, the two video pages of 22 x 15 tiles in the page
// memory, the dirty-tile grids, scrolling and the page flip.

inline constexpr int kSurfaceWidth = 352;
inline constexpr int kSurfaceHeight = 744;
inline constexpr int kPageColumns = 22;
inline constexpr int kPageRows = 15;
inline constexpr int kMapColumns = 30;
inline constexpr int kMapRows = 600;
inline constexpr int kTileSheetTop = 480;
inline constexpr int kTileAttributes = 240;

// Map layers, column-major: cell (c, r) at c * kMapRows + r.
extern uint8_t backgroundLayer[kMapColumns * kMapRows];
extern uint8_t foregroundLayer[kMapColumns * kMapRows];  // > 27: no foreground tile
extern uint8_t tileAttributes[kTileAttributes];
extern int16_t mapWidth;
extern int16_t mapHeight;

// View state.
extern int16_t pageColumn;
extern int16_t pageRow;
extern int16_t fineX;  // 0..32
extern int16_t fineY;  // 0..40
extern int16_t displayedTop;
extern int16_t displayedBottom;
extern int16_t drawingTop;
extern int16_t drawingBottom;
extern int16_t displayedGrid;
extern int16_t drawingGrid;
extern bool scrollFlag;
extern int16_t viewLimitX;
extern int16_t viewLimitY;

// Dirty-tile grids of the two pages: index column * kPageRows + row.
extern uint8_t dirtyGrid[2][kPageColumns * kPageRows];

// Derived view values: world y at a page's top row, world x and y of the visible window.
inline int16_t pageTop() {
  return static_cast<int16_t>(pageRow * 16);
}
inline int16_t viewLeft() {
  return static_cast<int16_t>(pageColumn * 16 + fineX);
}
inline int16_t viewTop() {
  return static_cast<int16_t>(pageRow * 16 + fineY);
}
// Screen positions relative to the visible window, on the displayed page.
inline int screenX(int x) {
  return fineX + x;
}
inline int screenY(int y) {
  return displayedTop + fineY + y;
}

void loadLevelMap();
void placeView(int x, int y);
// Moves the view up by n (1..15) pixels: 1 when done, -1 at the map top (nothing moved).
int scrollUp(int n);
void scrollCatchUp();
void restoreMarkedTiles();
void flipPages();
void copyDisplayedPage();
void drawBackgroundTile(int column, int row);
void drawForegroundTile(int column, int row);

// Parses a map file into the layers, mapWidth and mapHeight. Returns nullptr,
// or what is wrong with it (and nothing is changed).
const char* parseMapFile(const uint8_t* data, size_t size);
