/*
 * Holds the volume percentage and hands it to the mixer as gain, either from a direct call or from
 * the F3 and F4 keys once those are enabled.
 */
#include <algorithm>
#include <string>

#include "desktop_state.h"
#include "machine.h"
#include "mixer.h"
#include "vpc/desktop.h"

namespace vpc {
namespace detail {
namespace {
int g_volume = 100;
bool g_keys = false;
constexpr uint8_t kScanF3 = 61, kScanF4 = 62;
constexpr int kVolumeStep = 10;
}  // namespace

bool volume_key(uint8_t scan) {
  if (!g_keys || (scan != kScanF3 && scan != kScanF4)) return false;
  // set_volume clamps before the notice is built, so F4 at 95 asks for 105 and shows 100.
  set_volume(g_volume + (scan == kScanF3 ? -kVolumeStep : kVolumeStep));
  show_notice(("Volume " + std::to_string(g_volume)).c_str());
  return true;
}

bool volume_keys_on() {
  return g_keys;
}

}  // namespace detail

void set_volume(int percent) {
  detail::g_volume = std::clamp(percent, 0, 100);
  detail::Backend& b = detail::backend();
  // The gain changes under the audio lock, as other mixer calls do.
  b.lock_audio();
  detail::mixer().set_gain(detail::g_volume);
  b.unlock_audio();
}

int volume() {
  return detail::g_volume;
}

void set_volume_keys(bool on) {
  detail::g_keys = on;
}

}  // namespace vpc
