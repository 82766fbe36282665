/*
 * Feeds arbitrary bytes to parseSpriteSet and then reads the pixels of accepted entries, so a
 * wrong offset or size shows up as a read outside the input.
 */
#include <cstddef>
#include <cstdint>
#include <vector>

#include "front/sprite_loader.h"

using namespace kelvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<SpriteEntry> entries;
  if (parseSpriteSet(data, size, &entries) == nullptr) {
    // Every accepted entry's pixels lie inside the file.
    volatile uint8_t sum = 0;
    for (const SpriteEntry& e : entries) {
      const size_t n = static_cast<size_t>(e.width) * e.height;
      // The volatile sum keeps the compiler from dropping these reads.
      for (size_t i = 0; i < n; ++i) sum = static_cast<uint8_t>(sum + data[e.pixelOffset + i]);
    }
  }
  return 0;
}
