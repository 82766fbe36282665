/*
 * Feeds arbitrary bytes to parseSpriteList and drops the names and error, so only a crash fails.
 */
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "front/sprite_loader.h"

using namespace kelvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> names;
  parseSpriteList(reinterpret_cast<const char*>(data), size, &names);
  return 0;
}
