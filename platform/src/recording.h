#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "input_script.h"

// The recorder and the player of recordings (vpc/recording.h).

namespace vpc::detail {

// The files vpc::record_to and vpc::replay_from named (empty: none).
const std::string& record_path();
const std::string& replay_path();

// An input event of a script (keys, mouse, joystick, controller, focus, the
// platform's keys) applied to the machine; false for the others (shots, close).
bool apply_input(const ScriptEvent& e);

// Opens the recording for writing and notes the clock's start; false with a message.
bool start_recording(uint32_t seconds_of_day, uint32_t micros, std::string* error);
bool recording();
// Writes an applied event (or a close) at platform time at_us.
void record(const ScriptEvent& e, uint64_t at_us);
// The script line of an event, without its time.
std::string script_line(const ScriptEvent& e);

// Reads the replay's events and the clock it started at; false with a message.
bool load_replay(std::vector<ScriptEvent>* events, bool* clock_set, uint32_t* seconds,
                 uint32_t* micros, std::string* error);

}  // namespace vpc::detail
