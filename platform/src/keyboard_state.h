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
// The letter a key gives on the user's layout (0: none), told at its press.
void key_letter(uint8_t scan, char letter);
// The program waits (idle, a wait for ticks, time or the retrace): a tap no
// read has seen yet is forgotten at the second wait after it.
void program_waits();
// A key whose press ended a pause: no keystroke; a modifier among them counts
// as held since the program captured the keys.
void key_ended_pause(uint8_t scan);
void push_keystroke(Keystroke k);
// The modifiers the BIOS sees: held ones, less those pressed while the program
// captured the keys (until they are released and pressed again).
Modifiers held_modifiers();
// The same rule applied to modifiers a backend read itself.
Modifiers bios_modifiers(Modifiers held);
// The modifiers that make a window hotkey (Alt+Enter): held ones, less those
// held since before the program stopped capturing the keys. A modifier pressed
// while the program captures them counts: the window, not the program, owns
// the hotkey.
Modifiers hotkey_modifiers(Modifiers held);
void set_num_lock(bool on);
void release_all_keys();
// True while any key is held.
bool any_key_held();

}  // namespace vpc::detail
