#pragma once
#include <cstdint>

#include "key_table.h"

// Keyboard state fed by the backends.

namespace vpc::detail {

// A key went down or up. A press (also an auto-repeat) of a key that makes a
// keystroke puts it in the BIOS buffer, unless the program captures keys.
void key_down(const KeyDef& key);
void key_up(const KeyDef& key);
void key_held_only(uint8_t scan, bool down);  // held state alone
void push_keystroke(Keystroke k);
Modifiers held_modifiers();
void set_num_lock(bool on);
void release_all_keys();

}  // namespace vpc::detail
