#pragma once
#include <SDL.h>

#include <cstdint>
#include <string_view>

#include "key_table.h"

// The window's keys as PC keys, and its text as code-page-437 characters.

namespace vpc::detail {

const KeyDef* pc_key(SDL_Scancode sc);
// The next character of UTF-8 text as a CP437 byte (0 when it has none);
// advances *pos past it.
uint8_t next_cp437(std::string_view utf8, size_t* pos);

}  // namespace vpc::detail
