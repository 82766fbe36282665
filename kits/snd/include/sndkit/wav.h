#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// RIFF WAVE PCM of 8 or 16 bits, mono or stereo, at any rate.
struct WavSound {
  int rate = 0;
  std::vector<int16_t> samples;  // mono
};

// False for anything that is not a complete PCM WAVE of those kinds.
bool decodeWav(const uint8_t* data, size_t size, WavSound* out);
// The sound converted to mono at the given rate (linear interpolation).
std::vector<int16_t> resampleTo(const WavSound& sound, int rate);
