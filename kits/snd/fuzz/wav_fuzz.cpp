/*
 * Decodes arbitrary bytes as a WAVE and resamples whatever is accepted.
 */
#include <cstddef>
#include <cstdint>

#include "sndkit/wav.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WavSound s;
  if (decodeWav(data, size, &s)) resampleTo(s, 22050);
  return 0;
}
