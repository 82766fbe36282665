#pragma once
#include <array>
#include <cstdint>

// Palette arithmetic: 6-bit DAC components, the EGA six-bit colour values
// (rgbRGB) and the defaults loaded by a mode set.

namespace vpc::detail {

using Dac = std::array<std::array<uint8_t, 3>, 256>;
using Attributes = std::array<uint8_t, 16>;

// 0..63 to 0..255, so that 63 is full white.
inline constexpr uint8_t dac_to_8bit(uint8_t v) {
  v &= 63;
  return uint8_t((v << 2) | (v >> 4));
}
inline constexpr uint32_t dac_to_xrgb(const std::array<uint8_t, 3>& c) {
  return 0xFF000000u | uint32_t(dac_to_8bit(c[0])) << 16 | uint32_t(dac_to_8bit(c[1])) << 8 |
         dac_to_8bit(c[2]);
}

// The DAC colour of an EGA six-bit value: bit 2/1/0 two thirds of red/green/blue,
// bit 5/4/3 one third.
std::array<uint8_t, 3> ega_colour(uint8_t ega_value);

// Defaults of a mode set. Mode 18 fills DAC 0..63 with the 64 EGA colours so
// that the attribute registers can select them; the byte-a-pixel modes get the
// 16 standard colours, 16 greys and a spread of hues.
void default_dac(int mode, Dac& dac);
void default_attributes(Attributes& attr);

}  // namespace vpc::detail
