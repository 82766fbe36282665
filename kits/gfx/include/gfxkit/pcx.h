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

// Why a file is not a picture a decoder takes.
enum class PcxFault {
  none,
  too_short,        // shorter than a header
  not_pcx,          // no PCX maker byte
  not_run_length,   // stored without run-length encoding
  bad_window,       // the header's picture ends before it starts
  too_big,          // well formed, but wider or taller than kPcxMaxSide
  bad_line_length,  // lines too short for the width, or longer than any picture's
  other_kind,       // bits and planes of a kind the decoder does not read
  no_palette,       // 256 colours, the whole picture there, but no palette after it
  data_ends_early,  // the pixel data ends before the picture's last line
};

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
// picture and lines no larger than this kit takes; why, when asked. The size
// is filled in for a picture too big.
bool readPcxHeader(const uint8_t* data, size_t size, PcxHeader* out, PcxFault* why = nullptr);
// Expands the run-length stream data[from..end) into raw, which it fills at
// most; returns how many bytes it filled. Runs may cross scan lines.
size_t expandPcxRuns(const uint8_t* data, size_t from, size_t end, std::vector<uint8_t>& raw);

// Decodes a whole file image. Returns false, leaving out unspecified, for
// anything that is not a complete picture of one of the two kinds (other_kind
// for a well-formed picture of another kind).
bool decodePcx(const uint8_t* data, size_t size, PcxImage* out, PcxFault* why = nullptr);
// Reads and decodes a file; false when it is missing or not such a picture.
bool loadPcxFile(const char* path, PcxImage* out);
