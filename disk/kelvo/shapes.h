#pragma once
#include <vector>

#include "canvas.h"

// Shaded primitives for the sprite and picture art: light comes from the upper left.
namespace kdisk {

struct Pt {
  double x, y;
};

// Pixels whose centre lies inside the polygon (even-odd rule).
Image polyMask(int w, int h, const std::vector<Pt>& pts);
Image ellipseMask(int w, int h, double cx, double cy, double rx, double ry);

// Paints a mask flat in shade `base` of a ramp with a bright upper-left rim and a
// dark lower-right rim.
void paintBevel(Image& img, const Image& mask, uint8_t ramp, int base);
// Paints a mask as a lit sphere: brightest near the upper left of its bounds.
void paintSphere(Image& img, const Image& mask, uint8_t ramp, int lo, int hi);
// Paints every mask pixel in one colour.
void paintFlat(Image& img, const Image& mask, uint8_t colour);

// Convenience: mirrored polygon given by its left half (x measured from the left
// edge of a sprite of width w), closed through the mirror image.
std::vector<Pt> mirrored(const std::vector<Pt>& leftHalf, int w);

}  // namespace kdisk
