#pragma once
#include <gfxkit/pcx.h>

#include <cstdint>
#include <vector>

// The part of a 256-colour or true-colour picture that the 640 x 480 screen
// shows (the picture placed where its header says), as a 16-colour picture of
// that part alone. Its palette is chosen for that part: a median cut of its
// colours, refined by k-means; each pixel takes the nearest entry, and the
// darkest entry is colour 0, which the rest of the screen shows. The colours
// come from trueColours (3 bytes a pixel) when it is not empty, else from the
// picture's palette.
PcxImage shownInSixteenColours(const PcxImage& picture, const std::vector<uint8_t>& trueColours);
