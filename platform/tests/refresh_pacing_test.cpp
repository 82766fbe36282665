#include <gtest/gtest.h>

#include <vector>

#include "machine.h"
#include "vpc/video.h"

namespace vpc::detail {
namespace {

// A real clock moves between two reads, and a sleep may end a little before
// the time it was asked for.
class DriftingClock : public Backend {
 public:
  uint64_t t = 0;
  std::vector<uint64_t> refreshed_at;
  bool is_headless() const override { return false; }
  uint64_t now_us() override { return t++; }
  void handle_events(uint64_t) override {}
  void wait_until(uint64_t until) override { t = until > t ? until - 1 : t; }
  void refresh() override { refreshed_at.push_back(t); }
  void mode_changed(int) override {}
  bool open_audio() override { return false; }
};

// A program that draws for 5 ms and then waits for the retrace: each frame is
// shown at the boundary the wait was for, not when the next wait begins.
TEST(RefreshPacing, TheRefreshFallsOnTheBoundaryTheWaitWasFor) {
  auto owned = std::make_unique<DriftingClock>();
  DriftingClock& clock = *owned;
  install_backend(std::move(owned));
  wait_retrace();
  for (int frame = 0; frame < 5; ++frame) {
    clock.t += 5000;
    const uint64_t boundary = next_refresh_us(clock.t);
    const size_t before = clock.refreshed_at.size();
    wait_retrace();
    ASSERT_EQ(clock.refreshed_at.size(), before + 1) << "frame " << frame;
    EXPECT_GE(clock.refreshed_at.back(), boundary - 1);
    EXPECT_LT(clock.refreshed_at.back(), boundary + 100) << "frame " << frame << " shown late";
  }
  install_backend(nullptr);
}

}  // namespace
}  // namespace vpc::detail
