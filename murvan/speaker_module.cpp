/*
 * Hands the platform's sound and clock functions to the program as one constant table.
 */
#include "speaker_module.h"

#include "vpc/clock.h"
#include "vpc/lifecycle.h"
#include "vpc/sound.h"

namespace {

void start() {
  vpc::init("murvan");
}

// Filled by position, so the order must follow the struct's fields.
constexpr MurvanSpeakerApi kApi = {
    kMurvanSpeakerApiVersion, start,           vpc::audio_open, vpc::speaker_divisor,
    vpc::speaker_off,         vpc::wait_ticks, vpc::bios_ticks, vpc::idle,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const MurvanSpeakerApi* murvan_speaker_api() {
  return &kApi;
}
