/*
 * Feeds arbitrary bytes to decodePcx and ignores whether it accepts them.
 */
#include <cstddef>
#include <cstdint>

#include "gfxkit/pcx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PcxImage img;
  decodePcx(data, size, &img);
  return 0;
}
