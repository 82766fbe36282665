#pragma once
#include <cstdint>
#include <vector>

// The four sound effects, synthesised: 8-bit unsigned mono samples.
namespace kdisk {

constexpr int kSampleRate = 11025;

std::vector<uint8_t> laserSound();   // the shot
std::vector<uint8_t> wooeepSound();  // an enemy destroyed
std::vector<uint8_t> boomSound();    // the ship hit
std::vector<uint8_t> rumbleSound();  // a bonus collected

}  // namespace kdisk
