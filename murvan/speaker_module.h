#pragma once
#include <cstdint>

// The platform's speaker and clock, reached through a module that the
// program loads only when a command needs them: the platform brings the
// window and audio libraries, and loading those costs more time than a
// drawing command takes.

extern "C" {

struct MurvanSpeakerApi {
  int version;
  void (*init)();
  bool (*audio_open)();
  void (*speaker_divisor)(uint16_t divisor);
  void (*speaker_off)();
  void (*wait_ticks)(unsigned n);
  uint32_t (*bios_ticks)();
  void (*idle)(unsigned max_ms);
};

inline constexpr int kMurvanSpeakerApiVersion = 1;
inline constexpr const char* kMurvanSpeakerModule = "murvan_speaker.so";
inline constexpr const char* kMurvanSpeakerEntry = "murvan_speaker_api";

const MurvanSpeakerApi* murvan_speaker_api();
}
