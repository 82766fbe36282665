#pragma once
// Small hand-made CMF files for tests, benchmarks and fuzz seeds.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace cmf_fixture {

using Bytes = std::vector<uint8_t>;

// A plain organ-like instrument: both operators sine, quick attack.
inline std::array<uint8_t, 16> organ() {
  return {0x01, 0x01, 0x10, 0x00, 0xF2, 0xF2, 0x54, 0x54, 0x00, 0x00, 0x06, 0, 0, 0, 0, 0};
}

// A CMF file: 40-byte header, instrument block, music block. instrumentCount
// overrides the count field (to test the limit without its data).
inline Bytes makeCmf(const std::vector<std::array<uint8_t, 16>>& instruments, const Bytes& music,
                     uint16_t ticksPerSecond = 96, int instrumentCount = -1) {
  Bytes f(40, 0);
  auto put16 = [&f](size_t at, unsigned v) {
    f[at] = static_cast<uint8_t>(v);
    f[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  f[0] = 'C', f[1] = 'T', f[2] = 'M', f[3] = 'F';
  put16(4, 0x0101);
  put16(6, 40);
  put16(8, static_cast<unsigned>(40 + 16 * instruments.size()));
  put16(10, 48);
  put16(12, ticksPerSecond);
  put16(36, instrumentCount < 0 ? static_cast<unsigned>(instruments.size())
                                : static_cast<unsigned>(instrumentCount));
  put16(38, 120);
  for (const auto& ins : instruments) f.insert(f.end(), ins.begin(), ins.end());
  f.insert(f.end(), music.begin(), music.end());
  return f;
}

// Music block events of the tests.
inline Bytes endOfTrack() {
  return {0x00, 0xFF, 0x2F, 0x00};
}

// Nine voices striking a chord every half second for 'beats' beats (96 ticks a second).
inline Bytes busyMusic(int beats) {
  Bytes m;
  uint8_t delta = 0;
  auto event = [&](std::initializer_list<uint8_t> e) {
    m.push_back(delta);
    delta = 0;
    m.insert(m.end(), e);
  };
  for (int beat = 0; beat < beats; ++beat) {
    for (int v = 0; v < 9; ++v)
      event({static_cast<uint8_t>(0x90 | v), static_cast<uint8_t>(48 + v * 4 + beat % 5), 100});
    delta = 48;
    for (int v = 0; v < 9; ++v)
      event({static_cast<uint8_t>(0x80 | v), static_cast<uint8_t>(48 + v * 4 + beat % 5), 0});
  }
  event({0xFF, 0x2F, 0x00});
  return m;
}

}  // namespace cmf_fixture
