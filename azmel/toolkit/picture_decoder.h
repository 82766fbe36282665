#pragma once
#include <cstddef>
#include <cstdint>

namespace azmel {

// Decoding of the picture files' run-length lines, apart from the screen so
// that it can be tested and fuzzed on its own.

inline constexpr size_t kPictureHeaderSize = 128;
inline constexpr int kPictureLineBytes = 320;  // the line buffer: all planes of one row
inline constexpr int kScreenRows = 480;
inline constexpr int kScreenRowBytes = 80;

// The header fields the loader uses.
struct PictureHeader {
  uint16_t topY = 0;
  uint16_t bottomY = 0;
  uint8_t planeCount = 0;
  uint16_t bytesPerPlaneLine = 0;
};

// Reads the fields from the first 128 bytes; false when there are fewer.
bool readPictureHeader(const uint8_t* data, size_t size, PictureHeader* header);

// Whether the bytes are a picture the loader can show whole: a PCX header
// (maker byte 0Ah, run-length encoding), at least one plane of at least one
// byte a line, rows that reach the screen, and data for every one of them.
bool pictureDecodable(const uint8_t* data, size_t size);

// Receives the bytes of one plane of one screen row (at most 80).
using PlaneRowSink = void (*)(int row, int plane, const uint8_t* bytes, int count, void* user);

// Decodes rows top y to min(bottom y, 479) and hands each plane's bytes to
// sink; a one-plane picture goes to all four planes. Stops early when the
// data runs out. Returns the number of rows handed over (decoded, when sink
// is null).
int decodePicture(const uint8_t* data, size_t size, PlaneRowSink sink, void* user);

}  // namespace azmel
