#include "gfxkit/pcx.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kHeaderSize = 128;
constexpr size_t kPaletteTail = 769;  // 0x0C marker and 256 x RGB

unsigned word(const uint8_t* p) {
  return p[0] | (p[1] << 8);
}

}  // namespace

bool decodePcx(const uint8_t* data, size_t size, PcxImage* out) {
  if (data == nullptr || size < kHeaderSize) return false;
  const uint8_t* h = data;
  if (h[0] != 0x0A || h[2] != 1) return false;  // maker byte, run-length encoding
  const int bits = h[3];
  const int planes = h[65];
  const unsigned xmin = word(h + 4), ymin = word(h + 6), xmax = word(h + 8), ymax = word(h + 10);
  const unsigned bytesPerLine = word(h + 66);
  if (xmax < xmin || ymax < ymin) return false;
  const int width = static_cast<int>(xmax - xmin) + 1;
  const int height = static_cast<int>(ymax - ymin) + 1;
  if (width > kPcxMaxSide || height > kPcxMaxSide) return false;

  PcxKind kind;
  if (bits == 8 && planes == 1) {
    kind = PcxKind::colours256;
    if (bytesPerLine < static_cast<unsigned>(width)) return false;
  } else if (bits == 1 && planes == 4) {
    kind = PcxKind::colours16;
    if (bytesPerLine < static_cast<unsigned>((width + 7) / 8)) return false;
  } else {
    return false;
  }
  if (bytesPerLine > 2 * kPcxMaxSide) return false;

  size_t dataEnd = size;
  if (kind == PcxKind::colours256) {
    if (size < kHeaderSize + kPaletteTail) return false;
    dataEnd = size - kPaletteTail;
    if (data[dataEnd] != 0x0C) return false;
  }

  // Run-length data is one stream; runs may cross scan lines.
  const size_t lineBytes = static_cast<size_t>(bytesPerLine) * planes;
  std::vector<uint8_t> raw(lineBytes * height);
  size_t pos = kHeaderSize;
  size_t filled = 0;
  while (filled < raw.size()) {
    if (pos >= dataEnd) return false;  // truncated
    uint8_t b = data[pos++];
    size_t count = 1;
    if ((b & 0xC0) == 0xC0) {
      count = b & 0x3F;
      if (pos >= dataEnd) return false;
      b = data[pos++];
    }
    if (count > raw.size() - filled) count = raw.size() - filled;
    std::memset(raw.data() + filled, b, count);
    filled += count;
  }

  out->kind = kind;
  out->left = static_cast<int>(xmin);
  out->top = static_cast<int>(ymin);
  out->width = width;
  out->height = height;
  out->pixels.assign(static_cast<size_t>(width) * height, 0);
  std::memset(out->palette, 0, sizeof out->palette);

  if (kind == PcxKind::colours256) {
    for (int y = 0; y < height; ++y) {
      std::memcpy(&out->pixels[static_cast<size_t>(y) * width], &raw[y * lineBytes], width);
    }
    const uint8_t* pal = data + dataEnd + 1;
    for (int i = 0; i < 256; ++i) {
      for (int c = 0; c < 3; ++c) out->palette[i][c] = pal[i * 3 + c];
    }
  } else {
    for (int y = 0; y < height; ++y) {
      const uint8_t* line = &raw[y * lineBytes];
      uint8_t* row = &out->pixels[static_cast<size_t>(y) * width];
      for (int x = 0; x < width; ++x) {
        const int bit = 7 - (x & 7);
        uint8_t v = 0;
        for (int p = 0; p < 4; ++p) {
          v |= ((line[p * bytesPerLine + x / 8] >> bit) & 1) << p;
        }
        row[x] = v;
      }
    }
    for (int i = 0; i < 16; ++i) {
      for (int c = 0; c < 3; ++c) out->palette[i][c] = h[16 + i * 3 + c];
    }
  }
  return true;
}

bool loadPcxFile(const char* path, PcxImage* out) {
  if (path == nullptr) return false;
  std::FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return false;
  std::vector<uint8_t> data;
  uint8_t buf[65536];
  size_t n;
  // A sane cap keeps a wrong file (a device, a huge file) from eating memory.
  constexpr size_t kMaxFile = 64u << 20;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    data.insert(data.end(), buf, buf + n);
    if (data.size() > kMaxFile) {
      std::fclose(f);
      return false;
    }
  }
  std::fclose(f);
  return decodePcx(data.data(), data.size(), out);
}
