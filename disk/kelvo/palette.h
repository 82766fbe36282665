#pragma once
#include <disksupport/pcx.h>

#include <array>
#include <cstdint>

// The colour plan shared by every picture of the disk. Indices 0 to 127 and 255 are
// the same everywhere, so that sprites drawn with them look alike in every level;
// 128 to 254 belong to one picture or level.
namespace kdisk {

using Rgb = disksupport::Rgb;
using Palette = std::array<Rgb, 256>;

namespace col {
constexpr uint8_t kBlack = 0;
constexpr uint8_t kHelpText = 1;    // help body lines, number lines
constexpr uint8_t kStatsGreen = 5;  // statistics text of level 2
constexpr uint8_t kHeading = 13;    // help headings and hot keys
constexpr uint8_t kWhite = 255;     // dialogs, statistics, score digits, silhouettes
constexpr uint8_t kOutline = 16;    // the near-black edge every sprite gets
}  // namespace col

// Sprite ramps: 8 shades each, shade 0 darkest.
enum Ramp : uint8_t {
  kGrey = 16,
  kSteel = 24,
  kRed = 32,
  kOrange = 40,
  kYellow = 48,
  kGreen = 56,
  kCyan = 64,
  kViolet = 72,
  kMagenta = 80,
  kBronze = 88,
  kTeal = 96,
  kPink = 104,
  kAlien = 112,
  kFire = 120,
};
constexpr uint8_t shade(uint8_t ramp, int s) {
  return static_cast<uint8_t>(ramp + (s < 0 ? 0 : s > 7 ? 7 : s));
}

// Picture ramps: seven ramps of 16 shades from 128, extras 240 to 254.
constexpr uint8_t pshade(int ramp, int s) {
  return static_cast<uint8_t>(128 + ramp * 16 + (s < 0 ? 0 : s > 15 ? 15 : s));
}
constexpr uint8_t kExtra = 240;

// Three colour stops (dark, middle, light) of one picture ramp.
struct RampStops {
  Rgb dark, mid, light;
};

Palette basePalette();
// Fills the seven picture ramps of a base palette.
Palette pictureSet(const std::array<RampStops, 7>& ramps);

}  // namespace kdisk
