#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "vpc/pad.h"

// The game controller fed by the backends.

namespace vpc::detail {

void pad_plugged(bool on);
void pad_button_changed(PadButton b, bool down);
void pad_axis_changed(PadAxis a, int value);
// Moves the pointer by the stick for the time since the last step.
void pad_step(uint64_t now_us);
// When the stick next moves the pointer (kNever while it does not).
uint64_t pad_next_step_us(uint64_t now_us);

// The letter chooser's line over the frame; empty while there is none.
std::string pad_entry_text();

// SDL's names ("a", "dpup", "leftx"); -1 for none.
int find_pad_button(std::string_view name);
int find_pad_axis(std::string_view name);
const char* pad_button_name(int i);
const char* pad_axis_name(int i);

}  // namespace vpc::detail
