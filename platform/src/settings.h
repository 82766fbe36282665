#pragma once
#include <cstdint>
#include <string>

#include <vector>

#include "input_script.h"
#include "machine.h"

// The VPC_* environment settings.

namespace vpc::detail {

struct Settings {
  bool headless = false;
  std::string input;  // VPC_INPUT
  std::string shots;  // VPC_SHOTS
  std::string audio;  // VPC_AUDIO
  bool mouse = true;
  bool joystick = false;
  uint64_t limit_us = kNever;
  bool clock_set = false;
  uint32_t clock_seconds = 12 * 3600;
  uint32_t clock_micros = 0;
  // A replay (vpc/recording.h): its events stand in for the player's.
  bool replay = false;
  std::vector<ScriptEvent> replay_events;
};

// False with a message naming the bad variable.
bool read_settings(Settings* s, std::string* error);

// Exit code of the platform's own start-up errors (bad settings or script).
inline constexpr int kSetupErrorExit = 125;

}  // namespace vpc::detail
