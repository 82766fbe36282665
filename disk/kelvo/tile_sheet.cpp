/*
 * Turns a finished sheet and map into a level's art. Tiles are drawn 20 to a row, so tile 45 lands
 * at x 80, y 32.
 */
#include "tile_sheet.h"

namespace kdisk {

void mapsTo(LevelArt& art, const Sheet& sheet, const Map& map) {
  art.background = Image(320, 192);
  for (size_t t = 0; t < sheet.tiles.size(); ++t)
    blit(art.background, sheet.tiles[t], static_cast<int>(t % 20) * 16, static_cast<int>(t / 20) * 16);
  // Ground tiles may contain colour 0 nowhere; structures count as solid.
  art.attributes.assign(kTileSheetTiles, 0);
  for (size_t t = 4; t < sheet.tiles.size() && t < kTileSheetTiles; ++t) art.attributes[t] = 1;
  art.foreground = sheet.fgSheet;
  // The sheet's full count, not capped at kTileSheetTiles as the attributes are.
  art.tilesUsed = static_cast<int>(sheet.tiles.size());
  art.foregroundUsed = sheet.fgCount;
  art.layoutBroken = map.broken;
  art.back = map.back;
  art.fore = map.fore;
}

}  // namespace kdisk
