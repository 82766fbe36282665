#pragma once
// The drawing layer on the headless screen, for the tests of the kit and of its
// users: the 640 x 480 mode with every font registered, and a copy of the planes.
#include <bgi/graphics.h>
#include <vpc/video.h>

#include <array>
#include <cstdint>
#include <vector>

namespace bgi_test {

// Returns the graph result of opening the mode (bgi::grOk when it opened).
inline int open_screen() {
  bgi::register_driver();
  for (int f : {bgi::kGothicFont, bgi::kSansSerifFont, bgi::kSmallFont, bgi::kTriplexFont,
                bgi::kTriplexScriptFont})
    bgi::register_font(f);
  int driver = bgi::kVga, mode = bgi::kVgaHi;
  bgi::init_graph(&driver, &mode, "");
  return bgi::graph_result();
}

// A copy of the four planes.
using Screen = std::array<std::vector<uint8_t>, 4>;
inline Screen snapshot() {
  Screen s;
  for (int p = 0; p < 4; ++p) s[p].assign(vpc::vga::plane(p), vpc::vga::plane(p) + 38400);
  return s;
}

}  // namespace bgi_test
