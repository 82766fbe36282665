#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vpc::detail {
// Writes 8-bit RGB rows (from 0xFFRRGGBB pixels) as a PNG with no time stamp,
// so the same frame always gives the same bytes.
bool write_png(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels);
}  // namespace vpc::detail
