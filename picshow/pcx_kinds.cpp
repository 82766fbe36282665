/*
 * Decodes the PCX kinds that the graphics kit leaves over into a PcxImage. The header is read and
 * checked first; only then is the run-length data expanded into whole scan lines, from which the
 * pixels are taken. True-colour pixels are rounded per channel to a fixed palette, so the
 * rounding, the filling of the palette and the index formula have to agree. Packed pixels are
 * copied as indices, with colours from the header or built-in ones.
 */
#include "pcx_kinds.h"

#include <cstring>
#include <vector>

namespace {

constexpr int kRedLevels = 6, kGreenLevels = 8, kBlueLevels = 5;

// Rounds to the nearest of evenly spaced levels: of 6 levels, 128 gives (640 + 127) / 255 = 3,
// which levelValue turns into 153.
int nearestLevel(uint8_t v, int levels) {
  return (v * (levels - 1) + 127) / 255;
}

uint8_t levelValue(int level, int levels) {
  return static_cast<uint8_t>((level * 255 + (levels - 1) / 2) / (levels - 1));
}

// The run-length stream decoded into one buffer of whole scan lines; a file
// that ends early leaves the rest black.
std::vector<uint8_t> unpack(const uint8_t* data, size_t size, size_t want) {
  std::vector<uint8_t> out(want, 0);
  expandPcxRuns(data, kPcxHeaderSize, size, out);
  return out;
}

// Only the entries in use are tested, so a map counts as empty when its first colours * 3 bytes
// are zero. Entries from colours up to 15 become black.
void headerPalette(const uint8_t* h, int colours, PcxImage* out) {
  bool any = false;
  for (int i = 0; i < colours * 3; ++i) any = any || h[16 + i] != 0;
  // Writers that leave the colour map empty mean the usual colours.
  static const uint8_t kDefault[16][3] = {
      {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},  {170, 0, 0},   {170, 0, 170},
      {170, 85, 0},  {170, 170, 170}, {85, 85, 85},   {85, 85, 255},  {85, 255, 85}, {85, 255, 255},
      {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255}};
  static const uint8_t kFourColours[4][3] = {
      {0, 0, 0}, {85, 255, 255}, {255, 85, 255}, {255, 255, 255}};
  for (int i = 0; i < 16; ++i)
    for (int c = 0; c < 3; ++c) {
      uint8_t v = 0;
      if (i < colours)
        v = any ? h[16 + i * 3 + c] : colours == 4 ? kFourColours[i][c] : kDefault[i][c];
      out->palette[i][c] = v;
    }
}

}  // namespace

// Red varies slowest and blue fastest, in the order decodeOtherPcx fills the palette; white gives
// (5 * 8 + 7) * 5 + 4 = 239, the highest index.
uint8_t nearestFixedColour(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<uint8_t>(
      (nearestLevel(r, kRedLevels) * kGreenLevels + nearestLevel(g, kGreenLevels)) * kBlueLevels +
      nearestLevel(b, kBlueLevels));
}

bool decodeOtherPcx(const uint8_t* data, size_t size, PcxImage* out,
                    std::vector<uint8_t>* trueColours, PcxFault* why) {
  PcxFault ignored;
  PcxFault& fault = why ? *why : ignored;
  PcxHeader header;
  if (!readPcxHeader(data, size, &header, &fault)) return false;
  const uint8_t* h = data;
  const int bits = header.bits, planes = header.planes;
  const size_t bytesPerLine = header.bytesPerLine;
  const int width = header.width, height = header.height;
  // A fourth plane is alpha (ImageMagick writes one for pictures with a matte).
  const bool trueColour = bits == 8 && (planes == 3 || planes == 4);
  const bool packed = planes == 1 && (bits == 1 || bits == 2 || bits == 4);
  if (!trueColour && !packed)
    fault = PcxFault::other_kind;
  else if (bytesPerLine * 8 < static_cast<size_t>(width) * (trueColour ? 8 : bits))
    fault = PcxFault::bad_line_length;
  // Needs readPcxHeader to leave none in fault when it succeeds, since loadPicture comes in with
  // other_kind still set.
  if (fault != PcxFault::none) return false;

  // A scan line holds its planes one after the other, hence the offsets of bytesPerLine between
  // red, green and blue below.
  const size_t lineBytes = bytesPerLine * planes;
  const std::vector<uint8_t> lines = unpack(data, size, lineBytes * height);
  out->left = static_cast<int>(header.left);
  out->top = static_cast<int>(header.top);
  out->width = width;
  out->height = height;
  out->pixels.assign(static_cast<size_t>(width) * height, 0);
  std::memset(out->palette, 0, sizeof out->palette);
  if (trueColour) {
    out->kind = PcxKind::colours256;
    for (int r = 0; r < kRedLevels; ++r)
      for (int g = 0; g < kGreenLevels; ++g)
        for (int b = 0; b < kBlueLevels; ++b) {
          uint8_t* c = out->palette[(r * kGreenLevels + g) * kBlueLevels + b];
          c[0] = levelValue(r, kRedLevels);
          c[1] = levelValue(g, kGreenLevels);
          c[2] = levelValue(b, kBlueLevels);
        }
    if (trueColours) trueColours->resize(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
      const uint8_t* line = &lines[y * lineBytes];
      for (int x = 0; x < width; ++x) {
        const uint8_t r = line[x], g = line[bytesPerLine + x], b = line[2 * bytesPerLine + x];
        const size_t at = static_cast<size_t>(y) * width + x;
        out->pixels[at] = nearestFixedColour(r, g, b);
        if (trueColours) {
          uint8_t* c = &(*trueColours)[at * 3];
          c[0] = r;
          c[1] = g;
          c[2] = b;
        }
      }
    }
    return true;
  }
  if (trueColours) trueColours->clear();
  out->kind = PcxKind::colours16;
  if (bits == 1) {
    // One-bit pictures ignore the header's colours: entry 0 stays black from the memset, entry 1
    // is white.
    out->palette[1][0] = out->palette[1][1] = out->palette[1][2] = 255;
  } else {
    headerPalette(h, 1 << bits, out);
  }
  const int perByte = 8 / bits, mask = (1 << bits) - 1;
  for (int y = 0; y < height; ++y) {
    const uint8_t* line = &lines[y * lineBytes];
    for (int x = 0; x < width; ++x) {
      // The leftmost pixel sits in the highest bits: with 2 bits, x = 5 is in byte 1 at shift 8 -
      // 2 * 2 = 4.
      const int shift = 8 - bits * (x % perByte + 1);
      out->pixels[static_cast<size_t>(y) * width + x] =
          static_cast<uint8_t>(line[x / perByte] >> shift & mask);
    }
  }
  return true;
}
