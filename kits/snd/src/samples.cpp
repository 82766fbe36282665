/*
 * Releases a sample buffer with free; null does nothing.
 */
#include <cstdlib>

#include "sndkit/snd.h"

void snd_free(uint8_t* samples) {
  std::free(samples);
}
