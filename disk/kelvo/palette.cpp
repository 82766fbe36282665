#include "palette.h"

#include <cmath>

namespace kdisk {

// Rounded to what a 6-bit DAC holds, so the picture shows what the preview shows.
static uint8_t dac(double v) {
  int six = static_cast<int>(std::lround(std::fmin(255.0, std::fmax(0.0, v)) * 63.0 / 255.0));
  return static_cast<uint8_t>((six * 255 + 31) / 63);
}

static Rgb mix(Rgb a, Rgb b, double t) {
  return {dac(a.r + (b.r - a.r) * t), dac(a.g + (b.g - a.g) * t), dac(a.b + (b.b - a.b) * t)};
}

static void fillRamp(Palette& p, int first, int n, RampStops s) {
  for (int i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / (n - 1);
    p[first + i] = t < 0.5 ? mix(s.dark, s.mid, t * 2) : mix(s.mid, s.light, (t - 0.5) * 2);
  }
}

// Fixed colours 0 to 15: the texts of the menus draw with 1, 5 and 13 on black.
static const Rgb kFixed[16] = {
    {0, 0, 0},     {150, 200, 255}, {20, 24, 48},    {60, 90, 160},
    {20, 80, 40},  {120, 255, 140}, {120, 80, 40},   {180, 180, 190},
    {80, 80, 90},  {80, 120, 255},  {80, 220, 80},   {80, 230, 230},
    {240, 70, 60}, {255, 214, 64},  {255, 250, 170}, {240, 240, 250},
};

static const RampStops kSpriteRamps[14] = {
    {{14, 14, 22}, {110, 112, 128}, {240, 240, 250}},  // grey (shade 0 is the outline)
    {{16, 24, 56}, {70, 110, 180}, {200, 230, 255}},   // steel blue
    {{50, 6, 10}, {200, 30, 30}, {255, 170, 150}},     // red
    {{60, 20, 0}, {235, 110, 20}, {255, 220, 150}},    // orange
    {{70, 50, 0}, {230, 190, 20}, {255, 255, 200}},    // yellow
    {{6, 40, 10}, {40, 180, 50}, {200, 255, 180}},     // green
    {{0, 40, 60}, {20, 190, 220}, {210, 255, 255}},    // cyan
    {{30, 10, 60}, {130, 70, 220}, {230, 210, 255}},   // violet
    {{60, 0, 50}, {220, 40, 190}, {255, 200, 245}},    // magenta
    {{40, 24, 10}, {160, 110, 60}, {250, 220, 170}},   // bronze
    {{0, 40, 40}, {30, 150, 130}, {190, 255, 230}},    // teal
    {{70, 20, 40}, {240, 110, 150}, {255, 225, 235}},  // pink
    {{20, 40, 0}, {140, 190, 20}, {240, 255, 170}},    // alien green
    {{120, 20, 0}, {255, 170, 20}, {255, 255, 235}},   // fire
};

Palette basePalette() {
  Palette p{};
  for (int i = 0; i < 16; ++i) p[i] = mix(kFixed[i], kFixed[i], 0);
  for (int r = 0; r < 14; ++r) fillRamp(p, 16 + r * 8, 8, kSpriteRamps[r]);
  for (int i = 128; i < 255; ++i) p[i] = p[16 + (i & 7)];
  p[255] = {255, 255, 255};
  return p;
}

Palette pictureSet(const std::array<RampStops, 7>& ramps) {
  Palette p = basePalette();
  for (int r = 0; r < 7; ++r) fillRamp(p, 128 + r * 16, 16, ramps[r]);
  // Extras: a bright white-hot ramp for lights and sparks.
  fillRamp(p, 240, 15, {{90, 40, 0}, {255, 200, 60}, {255, 255, 255}});
  return p;
}

}  // namespace kdisk
