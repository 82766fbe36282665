#pragma once
#include <vector>

#include "canvas.h"
#include "level_art.h"

// Tile bookkeeping of a level: the sheet of unique tiles with the ground they are
// painted over, multi-tile stamps, and the map they are placed on.
namespace kdisk {

struct Stamp {
  int tw = 0, th = 0;
  std::vector<int> ids;  // row by row
};

struct Sheet {
  std::vector<Image> tiles;
  Image base{32, 32};  // the ground, repeating every two tiles each way
  int baseId[4] = {};
  Image fgSheet{64, 112};
  int fgCount = 0;

  int add(const Image& t) {
    for (size_t i = 0; i < tiles.size(); ++i)
      if (tiles[i].px == t.px) return static_cast<int>(i);
    tiles.push_back(t);
    return static_cast<int>(tiles.size()) - 1;
  }
  void finishBase() {
    for (int p = 0; p < 4; ++p) baseId[p] = add(crop(base, (p & 1) * 16, (p >> 1) * 16, 16, 16));
  }
  // A 16 x 16 detail over each of the four ground tiles.
  std::vector<int> deco(const Image& d) {
    std::vector<int> ids;
    for (int p = 0; p < 4; ++p) {
      Image t = crop(base, (p & 1) * 16, (p >> 1) * 16, 16, 16);
      blit(t, d, 0, 0);
      ids.push_back(add(t));
    }
    return ids;
  }
  // Art of tw x th tiles over the ground; placed at even columns and rows only, so
  // its edges meet the ground it was painted on.
  Stamp stamp(const Image& art) {
    Stamp s;
    s.tw = art.w / 16, s.th = art.h / 16;
    for (int j = 0; j < s.th; ++j)
      for (int i = 0; i < s.tw; ++i) {
        Image t = crop(base, (i & 1) * 16, (j & 1) * 16, 16, 16);
        blit(t, crop(art, i * 16, j * 16, 16, 16), 0, 0);
        s.ids.push_back(add(t));
      }
    return s;
  }
  Stamp foreground(const Image& art) {
    Stamp s;
    s.tw = art.w / 16, s.th = art.h / 16;
    for (int j = 0; j < s.th; ++j)
      for (int i = 0; i < s.tw; ++i) {
        int f = fgCount++;
        int x = f < 14 ? (f & 1) * 16 : 32 + ((f - 14) & 1) * 16;
        int y = (f < 14 ? f : f - 14) / 2 * 16;
        Image t = crop(art, i * 16, j * 16, 16, 16);
        for (int yy = 0; yy < 16; ++yy)
          for (int xx = 0; xx < 16; ++xx) fgSheet.set(x + xx, y + yy, t.px[yy * 16 + xx]);
        s.ids.push_back(f);
      }
    return s;
  }
};

struct Map {
  int w, h;
  std::vector<std::vector<uint8_t>> back, fore;
  std::vector<std::vector<uint8_t>> used;
  const Sheet* sheet;
  Map(int width, int height, const Sheet& s)
      : w(width),
        h(height),
        back(width, std::vector<uint8_t>(height)),
        fore(width, std::vector<uint8_t>(height, kNoForeground)),
        used(width, std::vector<uint8_t>(height)),
        sheet(&s) {
    for (int c = 0; c < w; ++c)
      for (int r = 0; r < h; ++r)
        back[c][r] = static_cast<uint8_t>(s.baseId[(r & 1) * 2 + (c & 1)]);
  }
  bool fits(const Stamp& s, int c, int r) const {
    if (c < 0 || r < 0 || c + s.tw > w || r + s.th > h || (c & 1) || (r & 1)) return false;
    for (int j = 0; j < s.th; ++j)
      for (int i = 0; i < s.tw; ++i)
        if (used[c + i][r + j]) return false;
    return true;
  }
  void put(const Stamp& s, int c, int r) {
    for (int j = 0; j < s.th; ++j)
      for (int i = 0; i < s.tw; ++i)
        if (c + i < w && r + j < h) {
          back[c + i][r + j] = static_cast<uint8_t>(s.ids[j * s.tw + i]);
          used[c + i][r + j] = 1;
        }
  }
  bool tryPut(const Stamp& s, int c, int r) {
    if (!fits(s, c, r)) return false;
    put(s, c, r);
    return true;
  }
  void putFore(const Stamp& s, int c, int r) {
    for (int j = 0; j < s.th; ++j)
      for (int i = 0; i < s.tw; ++i)
        if (c + i >= 0 && c + i < w && r + j >= 0 && r + j < h)
          fore[c + i][r + j] = static_cast<uint8_t>(s.ids[j * s.tw + i]);
  }
  // Scatters stamps over rows r0..r1 (about `count` of them).
  void scatter(Rng& rng, const std::vector<Stamp>& kinds, int count, int r0, int r1) {
    for (int n = 0, tries = 0; n < count && tries < count * 40; ++tries) {
      const Stamp& s = kinds[rng.range(0, static_cast<int>(kinds.size()) - 1)];
      int c = rng.range(0, (w - s.tw) / 2) * 2,
          r = rng.range(r0 / 2, std::max(r0, r1 - s.th) / 2) * 2;
      if (tryPut(s, c, r)) ++n;
    }
  }
  // Details on free ground cells, with a chance per cell.
  void sprinkle(Rng& rng, const std::vector<std::vector<int>>& decos, int percent) {
    for (int c = 0; c < w; ++c)
      for (int r = 0; r < h; ++r)
        if (!used[c][r] && rng.range(0, 99) < percent) {
          const auto& d = decos[rng.range(0, static_cast<int>(decos.size()) - 1)];
          back[c][r] = static_cast<uint8_t>(d[(r & 1) * 2 + (c & 1)]);
        }
  }
};

// Lays the sheet out as the tile pictures and hands over the map.
void mapsTo(LevelArt& art, const Sheet& sheet, const Map& map);

}  // namespace kdisk
