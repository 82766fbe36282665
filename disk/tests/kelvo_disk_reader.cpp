/*
 * Decodes the disk's pictures, sprite sets, maps and sounds from raw bytes, and measures colour
 * contrast. The binary readers share a little-endian cursor that notes any read past the end, so
 * they can read several fields and test `ok` once afterwards. They check sizes before copying and
 * return an empty optional for a file that does not fit its format. Results hold their own copies
 * of the data.
 */
#include "kelvo_disk_reader.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

namespace kcheck {

namespace {
// Holds a reference to the bytes, so it must not outlive them. `pos` may be set directly to jump
// to a known offset.
struct In {
  const Bytes& b;
  size_t pos = 0;
  bool ok = true;
  int u8() {
    // Past the end a read gives 0 and clears `ok`, which no later read sets again.
    if (pos >= b.size()) return ok = false, 0;
    return b[pos++];
  }
  int s16() {
    int lo = u8(), hi = u8();
    return static_cast<int16_t>(lo | hi << 8);
  }
  uint32_t u32() {
    // The casts stop a sign from spreading: FFh FFh 00h 00h must give 65535, not FFFFFFFFh.
    uint32_t lo = static_cast<uint16_t>(s16()), hi = static_cast<uint16_t>(s16());
    return lo | hi << 16;
  }
  std::string tag() {
    std::string t;
    for (int i = 0; i < 4; ++i) t += static_cast<char>(u8());
    return t;
  }
};
}  // namespace

std::optional<Bytes> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::optional<Pcx> readPcx(const Bytes& b) {
  In in{b};
  if (in.u8() != 10) return std::nullopt;
  int version = in.u8(), encoding = in.u8(), bpp = in.u8();
  Pcx p;
  p.x0 = in.s16(), p.y0 = in.s16();
  int x1 = in.s16(), y1 = in.s16();
  // Jumps over the header's palette area to the plane count.
  in.pos = 65;
  int planes = in.u8(), bytesPerLine = in.s16();
  if (!in.ok || version != 5 || encoding != 1 || bpp != 8 || planes != 1) return std::nullopt;
  // The corners are inclusive, so 0 to 319 is 320 pixels wide.
  p.w = x1 - p.x0 + 1, p.h = y1 - p.y0 + 1;
  // The smallest file is the 128-byte header plus the 769-byte palette block.
  if (p.w <= 0 || p.h <= 0 || bytesPerLine < p.w || b.size() < 128 + 769) return std::nullopt;
  in.pos = 128;
  std::vector<uint8_t> line;
  for (int y = 0; y < p.h; ++y) {
    line.clear();
    while (static_cast<int>(line.size()) < bytesPerLine) {
      int v = in.u8(), run = 1;
      // C5h 07h stands for five bytes of 7. A run that would pass the end of its line is refused,
      // so each line starts on a fresh code.
      if ((v & 0xC0) == 0xC0) run = v & 0x3F, v = in.u8();
      if (!in.ok || static_cast<int>(line.size()) + run > bytesPerLine) return std::nullopt;
      line.insert(line.end(), run, static_cast<uint8_t>(v));
    }
    // Leaves out the padding after the visible pixels.
    p.px.insert(p.px.end(), line.begin(), line.begin() + p.w);
  }
  // The palette is found from the file's end: a marker byte of 12 and 256 x 3 colour bytes.
  // Picture data may not reach into it.
  size_t pal = b.size() - 769;
  if (in.pos > pal || b[pal] != 12) return std::nullopt;
  for (int i = 0; i < 256; ++i)
    p.palette.push_back({b[pal + 1 + i * 3], b[pal + 2 + i * 3], b[pal + 3 + i * 3]});
  return p;
}

std::optional<std::vector<Sprite>> readSpriteSet(const Bytes& b) {
  In in{b};
  int m = in.s16();
  if (!in.ok || m < 0) return std::nullopt;
  std::vector<Sprite> set;
  for (int i = 0; i < m; ++i) {
    Sprite s;
    s.w = in.s16(), s.h = in.s16();
    // Six words follow the size; they are stepped over to reach the pixels.
    for (int k = 0; k < 6; ++k) in.s16();
    if (!in.ok || s.w <= 0 || s.h <= 0 || in.pos + static_cast<size_t>(s.w) * s.h > b.size())
      return std::nullopt;
    s.px.assign(b.begin() + in.pos, b.begin() + in.pos + s.w * s.h);
    in.pos += s.w * s.h;
    set.push_back(s);
  }
  if (in.pos != b.size()) return std::nullopt;  // trailing bytes mean a miscount
  return set;
}

std::optional<LevelMap> readMap(const Bytes& b) {
  In in{b};
  LevelMap m;
  m.w = in.s16(), m.h = in.s16();
  if (!in.ok || m.w <= 0 || m.h <= 0) return std::nullopt;
  size_t n = static_cast<size_t>(m.w) * m.h;
  // Two layers of one byte per tile follow the two size words, so a 100 x 12 map must be exactly
  // 2404 bytes.
  if (b.size() != 4 + 2 * n) return std::nullopt;
  m.back.assign(b.begin() + 4, b.begin() + 4 + n);
  m.fore.assign(b.begin() + 4 + n, b.end());
  return m;
}

std::optional<Wav> readWav(const Bytes& b) {
  In in{b};
  if (in.tag() != "RIFF") return std::nullopt;
  uint32_t riffSize = in.u32();
  // The stored size leaves out the first eight bytes, the tag and the size itself.
  if (in.tag() != "WAVE" || riffSize + 8 != b.size()) return std::nullopt;
  Wav w;
  bool haveFormat = false;
  while (in.ok && in.pos + 8 <= b.size()) {
    std::string id = in.tag();
    uint32_t size = in.u32();
    size_t body = in.pos;
    if (body + size > b.size()) return std::nullopt;
    if (id == "fmt ") {
      if (in.s16() != 1) return std::nullopt;  // PCM only
      w.channels = in.s16();
      w.rate = static_cast<int>(in.u32());
      in.u32();
      in.s16();
      w.bits = in.s16();
      haveFormat = true;
    } else if (id == "data") {
      w.samples.assign(b.begin() + body, b.begin() + body + size);
    }
    // Steps from the chunk's start, so unread format fields and unknown chunks are skipped. Chunks
    // are padded to even lengths: a size of 5 moves on by 6.
    in.pos = body + size + (size & 1);
  }
  // A sound without samples is refused, like one without a format.
  if (!haveFormat || w.samples.empty()) return std::nullopt;
  return w;
}

std::vector<std::string> words(const Bytes& b) {
  std::istringstream in(std::string(b.begin(), b.end()));
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

double luminance(Rgb c) {
  // Undoes the sRGB curve, which is a straight line near black and a power above it; the weights
  // then favour green.
  auto lin = [](int v) {
    double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

double contrast(Rgb a, Rgb b) {
  double la = luminance(a), lb = luminance(b);
  // Putting the lighter colour first makes the order of the arguments irrelevant and the ratio at
  // least 1. Black and white give 1.05 / 0.05 = 21.
  if (la < lb) std::swap(la, lb);
  return (la + 0.05) / (lb + 0.05);
}

}  // namespace kcheck
