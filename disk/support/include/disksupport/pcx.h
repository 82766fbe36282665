#pragma once
#include <array>
#include <cstdint>
#include <vector>

// The one PCX encoder of the disk: version 5, run-length encoded, placed at the
// origin. Runs never cross a scan line (a plane line for planar pictures), so
// readers that decode line by line stay in step.
namespace disksupport {

struct Rgb {
  uint8_t r, g, b;
};

// 8 bits in one plane; `pixels` holds width x height indices, top row first.
// Lines are padded to an even length; the 256 colours follow the picture.
std::vector<uint8_t> encodePcx256(int width, int height, const std::vector<uint8_t>& pixels,
                                  const std::array<Rgb, 256>& palette, int dpi = 72);

// 1 bit in four planes; `pixels` holds width x height indices 0..15, top row
// first; the 16 colours stand in the header. `dpiX` and `dpiY` are the header's
// resolution words.
std::vector<uint8_t> encodePcx16(int width, int height, const std::vector<uint8_t>& pixels,
                                 const std::array<Rgb, 16>& palette, int dpiX, int dpiY);

}  // namespace disksupport
