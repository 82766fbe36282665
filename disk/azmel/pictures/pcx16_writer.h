#pragma once
#include <cstdint>
#include <vector>

#include "canvas16.h"

namespace azpic {

// Encodes the canvas as a 4-plane, 80-bytes-a-line PCX picture. Runs never
// cross a plane line, so any reader that decodes line by line stays in step.
std::vector<uint8_t> encodePcx16(const Canvas& canvas);

}  // namespace azpic
