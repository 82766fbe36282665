#include "speaker_module.h"

#include "vpc/clock.h"
#include "vpc/lifecycle.h"
#include "vpc/sound.h"

namespace vpc::detail {
class Mixer;
Mixer& mixer();
}  // namespace vpc::detail

namespace {

void start() {
  // The platform's mixer is a function-local static, made on first use, and
  // its exit step (which still renders into it) is registered by init: made
  // after init, the mixer would be destroyed before that step runs. Made
  // first, it outlives it.
  vpc::detail::mixer();
  vpc::init("murvan");
}

constexpr MurvanSpeakerApi kApi = {
    kMurvanSpeakerApiVersion, start,           vpc::audio_open, vpc::speaker_divisor,
    vpc::speaker_off,         vpc::wait_ticks, vpc::bios_ticks, vpc::idle,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const MurvanSpeakerApi* murvan_speaker_api() {
  return &kApi;
}
