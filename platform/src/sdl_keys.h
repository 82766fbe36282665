#pragma once
#include <SDL.h>

#include <cstdint>
#include <string_view>

#include "key_table.h"
#include "vpc/cp437.h"

// The window's keys as PC keys, and its text as code-page-437 characters.

namespace vpc::detail {

const KeyDef* pc_key(SDL_Scancode sc);

}  // namespace vpc::detail
