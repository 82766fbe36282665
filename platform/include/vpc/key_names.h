#pragma once
#include <cstdint>
#include <string_view>

// Keys by the names SDL gives them, for settings a player writes by hand
// ("Left Alt", "Z", "Keypad 8", "Return"; any case).

namespace vpc {

// The key's scan code (vpc/keyboard.h); 0 for a name that is no key of the PC
// keyboard. Keys the PC does not tell apart share a code: left and right Alt,
// Ctrl and Enter, the arrows and the keypad's arrows.
uint8_t key_scan_by_name(std::string_view sdl_name);

}  // namespace vpc
