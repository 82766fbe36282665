/*
 * Decodes PCX data held in memory into one byte a pixel, with file loading as a thin layer on top.
 * The header is checked first, then its bits and planes pick a row of kFormats, whose four
 * functions supply what differs between the two kinds: line length, end of the pixel data,
 * unpacking and palette. Between those steps the run-length stream is expanded into a raw buffer
 * of whole scan lines. The output picture is written only after the checks have passed.
 */
#include "gfxkit/pcx.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kHeaderSize = kPcxHeaderSize;
constexpr size_t kPaletteTail = 769;  // 0x0C marker and 256 x RGB

unsigned word(const uint8_t* p) {
  return p[0] | (p[1] << 8);
}

using Header = PcxHeader;

// --- one plane of bytes, the palette after the pixel data ---

unsigned byteLine(int width) {
  return static_cast<unsigned>(width);
}

bool endBeforePalette(const uint8_t* data, size_t size, size_t* end) {
  // The size test comes first because the subtraction would wrap for a short file; it also keeps
  // the end from falling inside the header.
  if (size < kHeaderSize + kPaletteTail) return false;
  *end = size - kPaletteTail;
  return data[*end] == 0x0C;
}

// A stored line may be longer than the picture is wide, and the padding is dropped here. With
// width 5 and lineBytes 6, row 2 starts at raw byte 12 but at pixel 10.
void unpackBytes(const Header& h, const uint8_t* raw, size_t lineBytes, PcxImage* out) {
  for (int y = 0; y < h.height; ++y)
    std::memcpy(&out->pixels[static_cast<size_t>(y) * h.width], raw + y * lineBytes, h.width);
}

void tailPalette(const uint8_t* data, size_t end, PcxImage* out) {
  const uint8_t* pal = data + end + 1;
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c) out->palette[i][c] = pal[i * 3 + c];
}

// --- four planes of bits, the palette in the header ---

unsigned bitLine(int width) {
  return static_cast<unsigned>((width + 7) / 8);
}

bool endOfFile(const uint8_t*, size_t size, size_t* end) {
  *end = size;
  return true;
}

void unpackPlanes(const Header& h, const uint8_t* raw, size_t lineBytes, PcxImage* out) {
  for (int y = 0; y < h.height; ++y) {
    const uint8_t* line = raw + y * lineBytes;
    uint8_t* row = &out->pixels[static_cast<size_t>(y) * h.width];
    for (int x = 0; x < h.width; ++x) {
      const int bit = 7 - (x & 7);
      uint8_t v = 0;
      // Plane p supplies bit p of the index, and its bytes for this line start p * bytesPerLine
      // in. Pixel 10 is bit 5 of byte 1 in each plane; set in planes 0 and 2 only, it gets colour
      // 5.
      for (int p = 0; p < 4; ++p)
        v = static_cast<uint8_t>(v | ((line[p * h.bytesPerLine + x / 8] >> bit) & 1) << p);
      row[x] = v;
    }
  }
}

void headerPalette(const uint8_t* data, size_t, PcxImage* out) {
  for (int i = 0; i < 16; ++i)
    for (int c = 0; c < 3; ++c) out->palette[i][c] = data[16 + i * 3 + c];
}

struct Format {
  int bits;
  int planes;
  PcxKind kind;
  unsigned (*minLineBytes)(int width);
  bool (*imageEnd)(const uint8_t* data, size_t size, size_t* end);
  void (*unpack)(const Header& h, const uint8_t* raw, size_t lineBytes, PcxImage* out);
  void (*palette)(const uint8_t* data, size_t imageEnd, PcxImage* out);
};
constexpr Format kFormats[] = {
    {8, 1, PcxKind::colours256, byteLine, endBeforePalette, unpackBytes, tailPalette},
    {1, 4, PcxKind::colours16, bitLine, endOfFile, unpackPlanes, headerPalette},
};

const Format* formatOf(const Header& h) {
  for (const Format& f : kFormats)
    if (f.bits == h.bits && f.planes == h.planes) return &f;
  return nullptr;
}

}  // namespace

bool readPcxHeader(const uint8_t* h, size_t size, PcxHeader* out, PcxFault* why) {
  PcxFault ignored;
  PcxFault& fault = why ? *why : ignored;
  fault = PcxFault::none;
  if (h == nullptr || size < kHeaderSize)
    fault = PcxFault::too_short;
  else if (h[0] != 0x0A)
    fault = PcxFault::not_pcx;  // the maker byte
  else if (h[2] != 1)
    fault = PcxFault::not_run_length;
  if (fault != PcxFault::none) return false;
  const unsigned xmin = word(h + 4), ymin = word(h + 6), xmax = word(h + 8), ymax = word(h + 10);
  if (xmax < xmin || ymax < ymin) {
    fault = PcxFault::bad_window;
    return false;
  }
  out->bits = h[3];
  out->planes = h[65];
  out->left = xmin;
  out->top = ymin;
  // Both corners are inclusive: 0 to 319 is 320 pixels, so a side is at least 1.
  out->width = static_cast<int>(xmax - xmin) + 1;
  out->height = static_cast<int>(ymax - ymin) + 1;
  out->bytesPerLine = word(h + 66);
  if (out->width > kPcxMaxSide || out->height > kPcxMaxSide)
    fault = PcxFault::too_big;
  else if (out->bytesPerLine > 2 * kPcxMaxSide)
    fault = PcxFault::bad_line_length;
  return fault == PcxFault::none;
}

size_t expandPcxRuns(const uint8_t* data, size_t from, size_t end, std::vector<uint8_t>& raw) {
  size_t pos = from;
  size_t filled = 0;
  while (filled < raw.size()) {
    if (pos >= end) break;
    uint8_t b = data[pos++];
    size_t count = 1;
    // Two set top bits mark a run whose length is the low six bits: 0xC5 0x07 gives five 7s. A
    // length of 0 uses up its two bytes and adds nothing.
    if ((b & 0xC0) == 0xC0) {
      count = b & 0x3F;
      if (pos >= end) break;
      b = data[pos++];
    }
    // Cuts a last run that would overshoot, so the write stays inside raw.
    count = std::min(count, raw.size() - filled);
    std::memset(raw.data() + filled, b, count);
    filled += count;
  }
  return filled;
}

bool decodePcx(const uint8_t* data, size_t size, PcxImage* out, PcxFault* why) {
  PcxFault ignored;
  PcxFault& fault = why ? *why : ignored;
  Header h;
  // This sets fault to none before checking, so the test further down sees only what is found
  // there.
  if (!readPcxHeader(data, size, &h, &fault)) return false;
  const Format* f = formatOf(h);
  if (f == nullptr)
    fault = PcxFault::other_kind;
  else if (h.bytesPerLine < f->minLineBytes(h.width))
    fault = PcxFault::bad_line_length;
  if (fault != PcxFault::none) return false;
  // The planes are 1 or 4 by now and the header limits hold, so raw is at most 8192 * 4 * 4096
  // bytes, 128 MiB.
  const size_t lineBytes = static_cast<size_t>(h.bytesPerLine) * h.planes;
  std::vector<uint8_t> raw(lineBytes * h.height);
  size_t end = 0;
  if (!f->imageEnd(data, size, &end)) {
    // No palette where it belongs: a file cut short, unless the whole picture is there.
    const bool whole = expandPcxRuns(data, kHeaderSize, size, raw) == raw.size();
    fault = whole ? PcxFault::no_palette : PcxFault::data_ends_early;
    return false;
  }
  // A picture whose data ends early is damaged.
  if (expandPcxRuns(data, kHeaderSize, end, raw) != raw.size()) {
    fault = PcxFault::data_ends_early;
    return false;
  }

  out->kind = f->kind;
  out->left = static_cast<int>(h.left);
  out->top = static_cast<int>(h.top);
  out->width = h.width;
  out->height = h.height;
  out->pixels.assign(static_cast<size_t>(h.width) * h.height, 0);
  std::memset(out->palette, 0, sizeof out->palette);
  f->unpack(h, raw.data(), lineBytes, out);
  f->palette(data, end, out);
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
    // Tested after each chunk, so data passes the cap by at most one buffer before the read is
    // given up.
    if (data.size() > kMaxFile) {
      std::fclose(f);
      return false;
    }
  }
  std::fclose(f);
  return decodePcx(data.data(), data.size(), out);
}
