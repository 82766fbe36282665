/*
 * Feeds arbitrary bytes to parseMapFile, looking for crashes or bad reads.
 */
#include <cstddef>
#include <cstdint>

#include "engine/tile_map.h"

using namespace kelvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  parseMapFile(data, size);
  return 0;
}
