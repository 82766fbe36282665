// PCX display in the three graphics modes. A picture of the other colour
// depth than the mode is mapped: 16-colour pictures keep their 16 indices and
// palette in the 256-colour modes; 256-colour pictures in the 16-colour mode
// get the 16 colours they use most, each pixel drawn in the nearest of them
// (the darkest of them as colour 0, which the rest of the screen shows).
#include <vpc/video.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "gfxkit/gfx.h"
#include "gfxkit/pcx.h"
#include "kit_state.h"

using gfxkit::state;

namespace {

uint8_t dacComponent(uint8_t c) {
  return static_cast<uint8_t>(c >> 2);
}

void drawLinear(const PcxImage& img, int left, int top) {
  const int mw = vpc::mem_width();
  const int mh = vpc::mem_height();
  uint8_t* mem = vpc::pixels();
  for (int y = 0; y < img.height; ++y) {
    const int sy = top + y;
    if (sy < 0 || sy >= mh) continue;
    const int x0 = std::max(0, -left);
    const int x1 = std::min(img.width, mw - left);
    if (x0 >= x1) continue;
    std::memcpy(mem + sy * mw + left + x0, &img.pixels[static_cast<size_t>(y) * img.width + x0],
                x1 - x0);
  }
  const int colours = img.kind == PcxKind::colours256 ? 256 : 16;
  for (int i = 0; i < colours; ++i) {
    vpc::set_dac(i, dacComponent(img.palette[i][0]), dacComponent(img.palette[i][1]),
                 dacComponent(img.palette[i][2]));
  }
}

// The 16-colour palette for a 256-colour picture and each index's nearest entry.
void reduceTo16(const PcxImage& img, uint8_t pal16[16][3], uint8_t map[256]) {
  std::array<size_t, 256> uses{};
  for (uint8_t p : img.pixels) ++uses[p];
  std::array<int, 256> order;
  for (int i = 0; i < 256; ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return uses[a] > uses[b]; });
  // Most-used distinct colours first; unused slots repeat the first.
  int chosen = 0;
  for (int k = 0; k < 256 && chosen < 16; ++k) {
    const int i = order[k];
    if (uses[i] == 0) break;
    bool same = false;
    for (int j = 0; j < chosen; ++j) {
      same = same || std::memcmp(pal16[j], img.palette[i], 3) == 0;
    }
    if (same) continue;
    std::memcpy(pal16[chosen++], img.palette[i], 3);
  }
  if (chosen == 0) std::memset(pal16[chosen++], 0, 3);
  // The rest of the screen shows index 0: give it the darkest colour kept.
  auto luminance = [](const uint8_t* c) { return 30 * c[0] + 59 * c[1] + 11 * c[2]; };
  int darkest = 0;
  for (int j = 1; j < chosen; ++j) {
    if (luminance(pal16[j]) < luminance(pal16[darkest])) darkest = j;
  }
  uint8_t swap[3];
  std::memcpy(swap, pal16[0], 3);
  std::memcpy(pal16[0], pal16[darkest], 3);
  std::memcpy(pal16[darkest], swap, 3);
  for (int j = chosen; j < 16; ++j) std::memcpy(pal16[j], pal16[0], 3);
  for (int i = 0; i < 256; ++i) {
    int best = 0;
    long bestDist = -1;
    for (int j = 0; j < chosen; ++j) {
      long d = 0;
      for (int c = 0; c < 3; ++c) {
        const long e = static_cast<long>(img.palette[i][c]) - pal16[j][c];
        d += e * e;
      }
      if (bestDist < 0 || d < bestDist) {
        bestDist = d;
        best = j;
      }
    }
    map[i] = static_cast<uint8_t>(best);
  }
}

void drawPlanar(const PcxImage& img, int left, int top) {
  uint8_t pal16[16][3] = {};
  uint8_t map[256];
  if (img.kind == PcxKind::colours16) {
    std::memcpy(pal16, img.palette, sizeof pal16);
    for (int i = 0; i < 256; ++i) map[i] = static_cast<uint8_t>(i & 15);
  } else {
    reduceTo16(img, pal16, map);
  }
  constexpr int kW = 640, kH = 480, kRowBytes = 80;
  uint8_t* planes[4];
  for (int p = 0; p < 4; ++p) planes[p] = vpc::vga::plane(p);
  for (int y = 0; y < img.height; ++y) {
    const int sy = top + y;
    if (sy < 0 || sy >= kH) continue;
    for (int x = 0; x < img.width; ++x) {
      const int sx = left + x;
      if (sx < 0 || sx >= kW) continue;
      const uint8_t v = map[img.pixels[static_cast<size_t>(y) * img.width + x]];
      const int off = sy * kRowBytes + sx / 8;
      const uint8_t bit = static_cast<uint8_t>(0x80 >> (sx & 7));
      for (int p = 0; p < 4; ++p) {
        if (v & (1 << p)) {
          planes[p][off] |= bit;
        } else {
          planes[p][off] &= static_cast<uint8_t>(~bit);
        }
      }
    }
  }
  // Colour i shows through attribute register i, so its DAC entry takes the picture's colour.
  for (int i = 0; i < 16; ++i) {
    vpc::set_dac(vpc::get_attribute(i), dacComponent(pal16[i][0]), dacComponent(pal16[i][1]),
                 dacComponent(pal16[i][2]));
  }
}

}  // namespace

int gfx_show_pcx(const char* file, int flags) {
  PcxImage img;
  if (!loadPcxFile(file, &img)) return 1;
  return gfx_show_pcx_image(img, flags);
}

int gfx_show_pcx_image(const PcxImage& img, int flags) {
  const int mode = vpc::get_mode();
  if (mode != vpc::kMode320x256 && mode != vpc::kModePaged && mode != vpc::kMode640x16) return 1;
  int left = img.left;
  int top = img.top;
  if (flags & 2) {
    left = state.cursorX;
    top = state.cursorY;
  }
  if (mode == vpc::kMode640x16) {
    drawPlanar(img, left, top);
  } else {
    drawLinear(img, left, top);
  }
  return 0;
}
