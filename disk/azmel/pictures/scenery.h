#pragma once
#include "canvas16.h"

// The film-theme pieces the backgrounds are composed of.
namespace azpic {

// A golden statuette of our own design standing on its base; (cx, baseY) is the
// middle of the base's bottom edge, height the whole figure with base.
void statuette(Canvas& c, double cx, double baseY, double height);
void filmReel(Canvas& c, double cx, double cy, double r);
// A horizontal strip of film with sprocket holes, x1..x2, top y, height h.
void filmStrip(Canvas& c, int x1, int x2, int y, int h);
// A light beam from a point source widening towards the far edge.
void spotlightBeam(Canvas& c, Point source, Point farLeft, Point farRight, Mix light);
// Sparse stars in a rectangle, the same every time for the same seed.
void starField(Canvas& c, int x1, int y1, int x2, int y2, int count, unsigned seed);
// A red carpet running from a narrow far end to a wide near end.
void redCarpet(Canvas& c, double farY, double farHalf, double nearY, double nearHalf, double cx);

}  // namespace azpic
