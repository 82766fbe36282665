#include "file_formats.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace kdisk {

static void put16(Bytes& b, int v) {
  b.push_back(static_cast<uint8_t>(v & 0xFF));
  b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
static void put32(Bytes& b, uint32_t v) {
  put16(b, static_cast<int>(v & 0xFFFF));
  put16(b, static_cast<int>(v >> 16));
}
static void putTag(Bytes& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

Bytes encodePcx(const Image& img, const Palette& pal) {
  Bytes b;
  const int bytesPerLine = img.w + (img.w & 1);
  b.push_back(10);  // maker
  b.push_back(5);   // version with a 256-colour palette
  b.push_back(1);   // RLE
  b.push_back(8);   // bits per pixel
  put16(b, 0);
  put16(b, 0);
  put16(b, img.w - 1);
  put16(b, img.h - 1);
  put16(b, 72);
  put16(b, 72);
  for (int i = 0; i < 48; ++i) b.push_back(0);
  b.push_back(0);
  b.push_back(1);  // planes
  put16(b, bytesPerLine);
  put16(b, 1);  // colour palette
  put16(b, 0);
  put16(b, 0);
  while (b.size() < 128) b.push_back(0);
  for (int y = 0; y < img.h; ++y) {
    std::vector<uint8_t> line(img.px.begin() + y * img.w, img.px.begin() + (y + 1) * img.w);
    if (bytesPerLine > img.w) line.push_back(0);
    for (size_t x = 0; x < line.size();) {
      size_t run = 1;
      while (x + run < line.size() && run < 63 && line[x + run] == line[x]) ++run;
      if (run > 1 || line[x] >= 0xC0) b.push_back(static_cast<uint8_t>(0xC0 | run));
      b.push_back(line[x]);
      x += run;
    }
  }
  b.push_back(12);
  for (const Rgb& c : pal) {
    b.push_back(c.r);
    b.push_back(c.g);
    b.push_back(c.b);
  }
  return b;
}

Bytes encodeSpriteSet(const std::vector<Image>& sprites) {
  Bytes b;
  put16(b, static_cast<int>(sprites.size()));
  for (const Image& s : sprites) {
    put16(b, s.w);
    put16(b, s.h);
    for (int i = 0; i < 6; ++i) put16(b, 0);
    for (int y = s.h - 1; y >= 0; --y)
      for (int x = 0; x < s.w; ++x) b.push_back(s.px[y * s.w + x]);
  }
  return b;
}

Bytes encodeWav(const std::vector<uint8_t>& samples, int rate) {
  Bytes b;
  putTag(b, "RIFF");
  put32(b, static_cast<uint32_t>(36 + samples.size() + (samples.size() & 1)));
  putTag(b, "WAVE");
  putTag(b, "fmt ");
  put32(b, 16);
  put16(b, 1);  // PCM
  put16(b, 1);  // mono
  put32(b, static_cast<uint32_t>(rate));
  put32(b, static_cast<uint32_t>(rate));  // bytes a second
  put16(b, 1);                            // block align
  put16(b, 8);                            // bits a sample
  putTag(b, "data");
  put32(b, static_cast<uint32_t>(samples.size()));
  b.insert(b.end(), samples.begin(), samples.end());
  if (samples.size() & 1) b.push_back(128);  // chunks are word aligned
  return b;
}

Bytes encodeMap(const std::vector<std::vector<uint8_t>>& background,
                const std::vector<std::vector<uint8_t>>& foreground) {
  Bytes b;
  const int w = static_cast<int>(background.size());
  const int h = w ? static_cast<int>(background[0].size()) : 0;
  put16(b, w);
  put16(b, h);
  for (const auto& column : background) b.insert(b.end(), column.begin(), column.end());
  for (const auto& column : foreground) b.insert(b.end(), column.begin(), column.end());
  return b;
}

bool writeIfChanged(const std::string& path, const Bytes& bytes) {
  {
    std::ifstream in(path, std::ios::binary);
    if (in) {
      Bytes old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (old == bytes) return true;
    }
  }
  const std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "disktool: cannot write %s\n", tmp.c_str());
      std::remove(tmp.c_str());
      return false;
    }
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::fprintf(stderr, "disktool: cannot replace %s\n", path.c_str());
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

Bytes textBytes(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

}  // namespace kdisk
