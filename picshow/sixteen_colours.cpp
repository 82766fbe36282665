#include "sixteen_colours.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr int kScreenWidth = 640, kScreenHeight = 480, kColours = 16;
// Lloyd's rounds after the cut; they stop earlier once no cell changes sides.
constexpr int kRefinements = 12;

using Colour = std::array<double, 3>;

uint32_t packed(const uint8_t* c) {
  return static_cast<uint32_t>(c[0]) << 16 | static_cast<uint32_t>(c[1]) << 8 | c[2];
}
Colour unpacked(uint32_t rgb) {
  return {double(rgb >> 16 & 0xFF), double(rgb >> 8 & 0xFF), double(rgb & 0xFF)};
}

// A colour of the shown part and how many of its pixels have it. Past
// kMaxEntries distinct colours (a photo), the pixels of each cell of a
// 32 x 32 x 32 grid of colours go together, at their mean colour; the pixels
// then take their nearest entry by their own colour all the same.
struct Cell {
  Colour colour{};
  double count = 0;
};
constexpr size_t kMaxEntries = 1 << 15;

// A run of cells that one palette colour stands for.
struct Box {
  size_t begin, end;
  double error = 0;  // the pixels' summed squared distance from their mean
  int axis = 0;      // the channel of widest spread
  Colour mean{};
};

void measure(Box& box, const std::vector<Cell>& cells) {
  double n = 0, sum[3] = {}, squares[3] = {};
  for (size_t i = box.begin; i < box.end; ++i) {
    const double w = cells[i].count;
    n += w;
    for (int c = 0; c < 3; ++c) {
      sum[c] += w * cells[i].colour[c];
      squares[c] += w * cells[i].colour[c] * cells[i].colour[c];
    }
  }
  box.error = 0;
  double widest = -1;
  for (int c = 0; c < 3; ++c) {
    box.mean[c] = sum[c] / n;
    const double spread = squares[c] - sum[c] * sum[c] / n;
    box.error += spread;
    if (spread > widest) {
      widest = spread;
      box.axis = c;
    }
  }
}

// Median cut: the box of the largest error is split at the pixels' median of
// its widest channel, until there are enough boxes or none holds two cells.
std::vector<Colour> medianCut(std::vector<Cell>& cells) {
  std::vector<Box> boxes{{0, cells.size()}};
  measure(boxes[0], cells);
  while (static_cast<int>(boxes.size()) < kColours) {
    Box* worst = nullptr;
    for (Box& b : boxes)
      if (b.end - b.begin > 1 && (!worst || b.error > worst->error)) worst = &b;
    if (!worst || worst->error <= 0) break;
    const int axis = worst->axis;
    std::sort(cells.begin() + worst->begin, cells.begin() + worst->end,
              [axis](const Cell& a, const Cell& b) { return a.colour[axis] < b.colour[axis]; });
    double total = 0;
    for (size_t i = worst->begin; i < worst->end; ++i) total += cells[i].count;
    size_t split = worst->begin + 1;
    double below = cells[worst->begin].count;
    while (split < worst->end - 1 && below + cells[split].count <= total / 2)
      below += cells[split++].count;
    Box upper{split, worst->end};
    worst->end = split;
    measure(*worst, cells);
    measure(upper, cells);
    boxes.push_back(upper);
  }
  std::vector<Colour> centres;
  for (const Box& b : boxes) centres.push_back(b.mean);
  return centres;
}

template <typename Entry>
size_t nearest(const std::vector<Entry>& palette, const Colour& colour) {
  size_t best = 0;
  double bestDistance = -1;
  for (size_t j = 0; j < palette.size(); ++j) {
    double d = 0;
    for (int c = 0; c < 3; ++c) {
      const double e = colour[c] - static_cast<double>(palette[j][c]);
      d += e * e;
    }
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = j;
    }
  }
  return best;
}

// Lloyd's k-means over the cells, weighted by their pixels.
void refine(std::vector<Colour>& centres, const std::vector<Cell>& cells) {
  std::vector<size_t> side(cells.size(), centres.size());
  for (int round = 0; round < kRefinements; ++round) {
    bool moved = false;
    std::vector<Colour> sums(centres.size(), Colour{});
    std::vector<double> weights(centres.size(), 0);
    for (size_t i = 0; i < cells.size(); ++i) {
      const size_t j = nearest(centres, cells[i].colour);
      moved = moved || j != side[i];
      side[i] = j;
      weights[j] += cells[i].count;
      for (int c = 0; c < 3; ++c) sums[j][c] += cells[i].count * cells[i].colour[c];
    }
    if (!moved) return;
    for (size_t j = 0; j < centres.size(); ++j)
      if (weights[j] > 0)
        for (int c = 0; c < 3; ++c) centres[j][c] = sums[j][c] / weights[j];
  }
}

// distinct: the shown part's colours, sorted, each once; uses: their pixels.
std::vector<std::array<uint8_t, 3>> paletteFor(const std::vector<uint32_t>& distinct,
                                               const std::vector<double>& uses) {
  std::vector<Cell> cells;
  if (distinct.size() <= kMaxEntries) {
    for (size_t i = 0; i < distinct.size(); ++i) cells.push_back({unpacked(distinct[i]), uses[i]});
  } else {
    std::vector<Cell> grid(1 << 15);
    for (size_t i = 0; i < distinct.size(); ++i) {
      const uint32_t rgb = distinct[i];
      Cell& cell = grid[(rgb >> 9 & 0x7C00) | (rgb >> 6 & 0x3E0) | (rgb >> 3 & 0x1F)];
      cell.count += uses[i];
      const Colour c = unpacked(rgb);
      for (int k = 0; k < 3; ++k) cell.colour[k] += uses[i] * c[k];
    }
    for (Cell& cell : grid)
      if (cell.count > 0) {
        for (double& v : cell.colour) v /= cell.count;
        cells.push_back(cell);
      }
  }
  std::vector<std::array<uint8_t, 3>> palette;
  if (cells.empty()) return palette;
  std::vector<Colour> centres = medianCut(cells);
  refine(centres, cells);
  for (const Colour& c : centres)
    palette.push_back({static_cast<uint8_t>(c[0] + 0.5), static_cast<uint8_t>(c[1] + 0.5),
                       static_cast<uint8_t>(c[2] + 0.5)});
  auto darker = [](const auto& a, const auto& b) {
    return 30 * a[0] + 59 * a[1] + 11 * a[2] < 30 * b[0] + 59 * b[1] + 11 * b[2];
  };
  std::iter_swap(palette.begin(), std::min_element(palette.begin(), palette.end(), darker));
  return palette;
}

}  // namespace

PcxImage shownInSixteenColours(const PcxImage& picture, const std::vector<uint8_t>& trueColours) {
  PcxImage out;
  out.kind = PcxKind::colours16;
  const int x0 = std::clamp(-picture.left, 0, picture.width);
  const int y0 = std::clamp(-picture.top, 0, picture.height);
  const int x1 = std::clamp(kScreenWidth - picture.left, x0, picture.width);
  const int y1 = std::clamp(kScreenHeight - picture.top, y0, picture.height);
  out.left = picture.left + x0;
  out.top = picture.top + y0;
  out.width = x1 - x0;
  out.height = y1 - y0;
  const bool own = !trueColours.empty();
  std::vector<uint32_t> shown;
  shown.reserve(static_cast<size_t>(out.width) * out.height);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const size_t at = static_cast<size_t>(y) * picture.width + x;
      shown.push_back(own ? packed(&trueColours[at * 3])
                          : packed(picture.palette[picture.pixels[at]]));
    }

  std::vector<uint32_t> distinct = shown;
  std::sort(distinct.begin(), distinct.end());
  std::vector<double> uses;
  size_t kept = 0;
  for (size_t i = 0; i < distinct.size(); ++i) {
    if (kept > 0 && distinct[kept - 1] == distinct[i]) {
      uses.back() += 1;
      continue;
    }
    distinct[kept++] = distinct[i];
    uses.push_back(1);
  }
  distinct.resize(kept);

  const std::vector<std::array<uint8_t, 3>> palette = paletteFor(distinct, uses);
  std::memset(out.palette, 0, sizeof out.palette);
  for (size_t j = 0; j < palette.size(); ++j) std::memcpy(out.palette[j], palette[j].data(), 3);
  // Unused entries repeat colour 0, so that nothing else shows.
  for (size_t j = palette.size(); j < kColours; ++j) std::memcpy(out.palette[j], out.palette[0], 3);

  // Each distinct colour's entry, found once.
  std::vector<uint8_t> entryOf(distinct.size());
  for (size_t i = 0; i < distinct.size(); ++i)
    entryOf[i] = static_cast<uint8_t>(nearest(palette, unpacked(distinct[i])));
  out.pixels.resize(shown.size());
  for (size_t k = 0; k < shown.size(); ++k) {
    const auto it = std::lower_bound(distinct.begin(), distinct.end(), shown[k]);
    out.pixels[k] = entryOf[static_cast<size_t>(it - distinct.begin())];
  }
  return out;
}
