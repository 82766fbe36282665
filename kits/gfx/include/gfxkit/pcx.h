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

// Decodes a whole file image. Returns false, leaving out unspecified, for
// anything that is not a complete picture of one of the two kinds.
bool decodePcx(const uint8_t* data, size_t size, PcxImage* out);
// Reads and decodes a file; false when it is missing or not such a picture.
bool loadPcxFile(const char* path, PcxImage* out);
