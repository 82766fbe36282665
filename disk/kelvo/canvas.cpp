/*
 * Paints into palette-index images and supplies the repeatable noise and layout numbers used to
 * vary them. All variation comes from seeds and coordinates, so equal arguments give equal pixels.
 * The drawing helpers change the image they are given, with Image::set dropping writes outside it,
 * while cropping, mirroring and grid parsing return new images. Index 0 counts as transparent when
 * copying and outlining.
 */
#include "canvas.h"

#include <cmath>
#include <sstream>

namespace kdisk {

uint32_t hash3(int32_t x, int32_t y, uint32_t seed) {
  uint32_t h = seed * 0x9E3779B1u ^ static_cast<uint32_t>(x) * 0x85EBCA77u ^
               static_cast<uint32_t>(y) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

double hashUnit(int32_t x, int32_t y, uint32_t seed) {
  // Both ends can occur: the mask keeps 24 bits and the divisor is the largest 24-bit value.
  return (hash3(x, y, seed) & 0xFFFFFF) / 16777215.0;
}

static int wrapIndex(int v, int n) {
  // The second modulo makes negative cells wrap too: with n = 4, -1 % 4 is -1, which becomes 3. An
  // n of 0 turns wrapping off.
  return n > 0 ? ((v % n) + n) % n : v;
}

double valueNoise(double x, double y, int cell, uint32_t seed, int period) {
  double gx = x / cell, gy = y / cell;
  int ix = static_cast<int>(std::floor(gx)), iy = static_cast<int>(std::floor(gy));
  double fx = gx - ix, fy = gy - iy;
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  // For a seamless tile the period has to be a multiple of cell: 64 / 16 gives 4 cells, so cell 4
  // reads the values of cell 0.
  int n = period > 0 ? period / cell : 0;
  auto v = [&](int cx, int cy) { return hashUnit(wrapIndex(cx, n), wrapIndex(cy, n), seed); };
  double a = v(ix, iy), b = v(ix + 1, iy), c = v(ix, iy + 1), d = v(ix + 1, iy + 1);
  return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy;
}

double fractalNoise(double x, double y, int cell, uint32_t seed, int octaves, int period) {
  double sum = 0, amp = 1, norm = 0;
  // Halving can bring cell to 0 before the octaves run out; the loop then stops, and dividing by
  // the weights actually used keeps the result in 0..1.
  for (int o = 0; o < octaves && cell >= 1; ++o) {
    sum += amp * valueNoise(x, y, cell, seed + o * 101, period);
    norm += amp;
    amp *= 0.5;
    cell /= 2;
  }
  return norm > 0 ? sum / norm : 0;
}

uint32_t Rng::next() {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

int Rng::range(int lo, int hi) {
  // Needs hi >= lo; range(2, 5) adds a remainder of 0 to 3 to 2.
  return lo + static_cast<int>(next() % static_cast<uint32_t>(hi - lo + 1));
}

void fillRect(Image& img, int x0, int y0, int x1, int y1, uint8_t c) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) img.set(x, y, c);
}

void blit(Image& dst, const Image& src, int x, int y) {
  for (int sy = 0; sy < src.h; ++sy)
    for (int sx = 0; sx < src.w; ++sx) {
      uint8_t c = src.px[sy * src.w + sx];
      if (c) dst.set(x + sx, y + sy, c);
    }
}

Image crop(const Image& src, int x, int y, int w, int h) {
  Image out(w, h);
  for (int yy = 0; yy < h; ++yy)
    for (int xx = 0; xx < w; ++xx) out.px[yy * w + xx] = src.at(x + xx, y + yy);
  return out;
}

void outline(Image& img, uint8_t c) {
  // The neighbour tests read this copy; otherwise freshly outlined pixels would count as shape and
  // the outline would spread.
  Image src = img;
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      if (src.at(x, y)) continue;
      if (src.at(x - 1, y) || src.at(x + 1, y) || src.at(x, y - 1) || src.at(x, y + 1))
        img.set(x, y, c);
    }
}

Image mirrorX(const Image& src) {
  Image out(src.w, src.h);
  for (int y = 0; y < src.h; ++y)
    for (int x = 0; x < src.w; ++x) out.px[y * src.w + x] = src.px[y * src.w + (src.w - 1 - x)];
  return out;
}

Image flipY(const Image& src) {
  Image out(src.w, src.h);
  for (int y = 0; y < src.h; ++y)
    for (int x = 0; x < src.w; ++x) out.px[y * src.w + x] = src.px[(src.h - 1 - y) * src.w + x];
  return out;
}

Image parseGrid(const std::string& text, const std::vector<LegendEntry>& legend) {
  std::vector<std::string> rows;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    size_t a = line.find_first_not_of(" \t");
    if (a == std::string::npos) continue;
    size_t b = line.find_last_not_of(" \t");
    rows.push_back(line.substr(a, b - a + 1));
  }
  if (rows.empty()) return {};
  Image img(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int y = 0; y < img.h; ++y) {
    if (static_cast<int>(rows[y].size()) != img.w) return {};
    for (int x = 0; x < img.w; ++x) {
      char ch = rows[y][x];
      if (ch == '.') continue;
      bool found = false;
      // The search does not stop at a match, so a character listed twice takes its last entry.
      for (const auto& e : legend)
        if (e.ch == ch) {
          img.px[y * img.w + x] = e.index;
          found = true;
        }
      if (!found) return {};
    }
  }
  return img;
}

Image symmetricFromHalf(const Image& half, bool odd) {
  // A half 5 wide gives 9 columns when odd, with column 4 mirrored onto itself, and 10 otherwise.
  int w = odd ? half.w * 2 - 1 : half.w * 2;
  Image out(w, half.h);
  for (int y = 0; y < half.h; ++y)
    for (int x = 0; x < half.w; ++x) {
      uint8_t c = half.px[y * half.w + x];
      out.px[y * w + x] = c;
      out.px[y * w + (w - 1 - x)] = c;
    }
  return out;
}

}  // namespace kdisk
