#pragma once
#include <cstdint>
#include <vector>

#include "canvas.h"
#include "tile_sheet.h"

// Painters of tiles and pictures: dithered ramps, rocks, fire, clouds, stars, hulls.
namespace kdisk {

// Ordered-dither threshold 0..1 of a pixel.
double bayer(int x, int y);
// A value 0..1 as a dithered shade of a picture ramp.
uint8_t dither(int ramp, double v, int x, int y);
// A lumpy lit rock with craters: asteroids, boulders, rubble.
void rock(Image& img, double cx, double cy, double r, int ramp, uint32_t seed,
          double bright = 0.75);
// A flame licking upward from (cx, cy).
void flames(Image& img, double cx, double cy, double size, int fireRamp, uint32_t seed);
// Soft-edged cloud whose dithered rim lets what is below show through.
void cloud(Image& img, double cx, double cy, double rx, double ry, int ramp, double lo, double hi,
           uint32_t seed, double density = 1.0);
void stars(Image& img, uint32_t seed, int count, int ramp);
// Bevelled rectangle in a picture ramp.
void panel(Image& img, int x0, int y0, int x1, int y1, int ramp, int s);
// A ship hull seen from above, nose down, filling img.
void hull(Image& img, int ramp, int lightRamp, uint32_t seed, int engineRamp);
// Ground of the space levels: faint noise repeating every two tiles.
void spaceBase(Sheet& sh, int ramp, double lo, double hi, uint32_t seed);
std::vector<std::vector<int>> starDecos(Sheet& sh, int starRamp, int n, uint32_t seed);
Image nebulaArt(int tw, int th, int ramp, uint32_t seed, double lo = 0.1, double hi = 0.45);

}  // namespace kdisk
