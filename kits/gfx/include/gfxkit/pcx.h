#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// PCX pictures of the two kinds the programs use: 8 bits in one plane with a
// 256-colour palette at the end of the file, and 1 bit in four planes
// (16 colours, palette in the header).

enum class PcxKind { colours256, colours16 };

struct PcxImage {
  PcxKind kind = PcxKind::colours256;
  int left = 0;  // the header's place of the picture
  int top = 0;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;   // one colour index a pixel, top row first
  uint8_t palette[256][3] = {};  // 8-bit components; 16 entries used for colours16
};

// Largest picture accepted in either direction; larger ones are refused.
inline constexpr int kPcxMaxSide = 4096;

// The header fields a decoder of any PCX kind reads (picshow decodes kinds of
// its own from them).
inline constexpr size_t kPcxHeaderSize = 128;
struct PcxHeader {
  int bits = 0;  // per pixel in one plane
  int planes = 0;
  unsigned left = 0, top = 0;
  int width = 0;
  int height = 0;
  unsigned bytesPerLine = 0;  // of one plane
};
// False unless data starts with a run-length-encoded picture's header, of a
// picture and lines no larger than this kit takes.
bool readPcxHeader(const uint8_t* data, size_t size, PcxHeader* out);
// Expands the run-length stream data[from..end) into raw, which it fills at
// most; returns how many bytes it filled. Runs may cross scan lines.
size_t expandPcxRuns(const uint8_t* data, size_t from, size_t end, std::vector<uint8_t>& raw);

// Decodes a whole file image. Returns false, leaving out unspecified, for
// anything that is not a complete picture of one of the two kinds.
bool decodePcx(const uint8_t* data, size_t size, PcxImage* out);
// Reads and decodes a file; false when it is missing or not such a picture.
bool loadPcxFile(const char* path, PcxImage* out);
