/*
 * Feeds arbitrary bytes to parseLevelList and ignores its result, looking for crashes.
 */
#include <cstddef>
#include <cstdint>

#include "front/game_data.h"

using namespace kelvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  parseLevelList(reinterpret_cast<const char*>(data), size);
  return 0;
}
