/*
 * Builds the game's data files in memory by appending to a byte vector, which the caller then
 * writes out. Numbers are stored low byte first whatever the host's byte order. Sizes are taken
 * from the inputs without checks.
 */
#include "file_formats.h"

namespace kdisk {

static void put16(Bytes& b, int v) {
  // Only the low 16 bits are kept, so counts and sizes must stay below 65536; 0x1234 becomes 34
  // 12.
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

Bytes encodeSpriteSet(const std::vector<Image>& sprites) {
  Bytes b;
  put16(b, static_cast<int>(sprites.size()));
  for (const Image& s : sprites) {
    put16(b, s.w);
    put16(b, s.h);
    for (int i = 0; i < 6; ++i) put16(b, 0);
    // Image rows run from the top, so they are walked backwards.
    for (int y = s.h - 1; y >= 0; --y)
      for (int x = 0; x < s.w; ++x) b.push_back(s.px[y * s.w + x]);
  }
  return b;
}

Bytes encodeWav(const std::vector<uint8_t>& samples, int rate) {
  Bytes b;
  putTag(b, "RIFF");
  // 36 is 4 for WAVE, 24 for the format chunk and 8 for the data header. Three samples give 36 + 3
  // + 1 = 40; the data size below leaves out the pad byte.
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
  // The first column sets the height for both layers, so all columns must match it.
  const int h = w ? static_cast<int>(background[0].size()) : 0;
  put16(b, w);
  put16(b, h);
  for (const auto& column : background) b.insert(b.end(), column.begin(), column.end());
  for (const auto& column : foreground) b.insert(b.end(), column.begin(), column.end());
  return b;
}

Bytes textBytes(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

}  // namespace kdisk
