/*
 * Computes the colours a mode set starts with: ega_colour expands a six-bit value into DAC
 * components, and the two default functions fill the attribute and DAC tables from it.
 */
#include "palette.h"

namespace vpc::detail {

namespace {
constexpr uint8_t kDefaultAttributes[16] = {0,  1,  2,  3,  4,  5,  20, 7,
                                            56, 57, 58, 59, 60, 61, 62, 63};
}

std::array<uint8_t, 3> ega_colour(uint8_t v) {
  // Value 20 has bits 4 and 2 set, giving red 42, green 21, blue 0.
  auto level = [v](int hi, int lo) { return uint8_t(((v >> hi) & 1) * 42 + ((v >> lo) & 1) * 21); };
  return {level(2, 5), level(1, 4), level(0, 3)};
}

void default_attributes(Attributes& attr) {
  for (int i = 0; i < 16; ++i) attr[i] = kDefaultAttributes[i];
}

void default_dac(int mode, Dac& dac) {
  // Entries not filled below stay black: 64 and up in mode 18, 248 to 255 otherwise.
  for (auto& c : dac) c = {0, 0, 0};
  if (mode == 18) {
    for (int i = 0; i < 64; ++i) dac[i] = ega_colour(uint8_t(i));
    return;
  }
  for (int i = 0; i < 16; ++i) dac[i] = ega_colour(kDefaultAttributes[i]);
  for (int i = 0; i < 16; ++i) {
    uint8_t g = uint8_t(i * 63 / 15);
    dac[16 + i] = {g, g, g};
  }
  // 9 brightness levels of 24 hues round the colour wheel.
  for (int i = 0; i < 216; ++i) {
    int hue = i % 24, level = i / 24;
    // Peak falls from 63 at level 0 to 15 at level 8. Hue 5 at level 0 is sector 1 with step 15,
    // so red 48, green 63, blue 0.
    int peak = 63 - level * 6;
    int sector = hue / 4, step = (hue % 4) * peak / 4;
    int r = 0, g = 0, b = 0;
    switch (sector) {
      case 0:
        r = peak;
        g = step;
        break;
      case 1:
        r = peak - step;
        g = peak;
        break;
      case 2:
        g = peak;
        b = step;
        break;
      case 3:
        g = peak - step;
        b = peak;
        break;
      case 4:
        b = peak;
        r = step;
        break;
      default:
        b = peak - step;
        r = peak;
        break;
    }
    dac[32 + i] = {uint8_t(r), uint8_t(g), uint8_t(b)};
  }
}

}  // namespace vpc::detail
