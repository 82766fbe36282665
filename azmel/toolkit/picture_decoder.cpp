// Run-length decoding of picture lines.
#include "picture_decoder.h"

#include <algorithm>

namespace azmel {

namespace {

uint16_t word(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Decodes one line into line[]; pos runs on from line to line. Returns false
// when the data ran out before the line was complete.
bool decodeLine(const uint8_t* data, size_t size, size_t& pos, int lineLength, uint8_t* line) {
  int count = 0;
  while (count < lineLength) {
    if (pos >= size) return false;
    uint8_t b = data[pos];
    if (b >= 0xC0) {
      int n = b - 0xC0;
      ++pos;
      if (pos >= size) return false;
      uint8_t v = data[pos];
      // A run that would overflow the line ends it; the next line starts at v.
      if (count + n > kPictureLineBytes) break;
      std::fill(line + count, line + count + n, v);
      count += n;
    } else {
      // Lines wider than the buffer are outside what the loader handles; they
      // are cut here rather than written past it.
      if (count >= kPictureLineBytes) break;
      line[count] = b;
      ++count;
    }
    ++pos;
  }
  return true;
}

}  // namespace

bool readPictureHeader(const uint8_t* data, size_t size, PictureHeader* header) {
  if (!data || size < kPictureHeaderSize) return false;
  header->topY = word(data + 6);
  header->bottomY = word(data + 10);
  header->planeCount = data[65];
  header->bytesPerPlaneLine = word(data + 66);
  return true;
}

int decodePicture(const uint8_t* data, size_t size, PlaneRowSink sink, void* user) {
  PictureHeader h;
  if (!readPictureHeader(data, size, &h)) return 0;
  uint8_t line[kPictureLineBytes] = {};
  size_t pos = kPictureHeaderSize;
  int last = std::min<int>(h.bottomY, kScreenRows - 1);
  int bpl = h.bytesPerPlaneLine;
  int lineLength = h.planeCount * bpl;
  int rows = 0;
  for (int row = h.topY; row <= last; ++row) {
    if (!decodeLine(data, size, pos, lineLength, line)) break;
    // Only the part of each plane that lies in the buffer and on the row is drawn.
    int count = std::min(bpl, kScreenRowBytes);
    if (sink == nullptr) {
      // Only counting the rows.
    } else if (h.planeCount > 1) {
      for (int p = 0; p < h.planeCount; ++p) {
        int start = p * bpl;
        if (start >= kPictureLineBytes) break;
        sink(row, p, line + start, std::min(count, kPictureLineBytes - start), user);
      }
    } else if (h.planeCount == 1) {
      for (int p = 0; p < 4; ++p) sink(row, p, line, count, user);
    }
    ++rows;
  }
  return rows;
}

bool pictureDecodable(const uint8_t* data, size_t size) {
  PictureHeader h;
  if (!readPictureHeader(data, size, &h) || data[0] != 0x0A || data[2] != 1) return false;
  if (h.planeCount == 0 || h.bytesPerPlaneLine == 0) return false;
  const int last = std::min<int>(h.bottomY, kScreenRows - 1);
  if (h.topY > last) return false;
  return decodePicture(data, size, nullptr, nullptr) == last - h.topY + 1;
}

}  // namespace azmel
