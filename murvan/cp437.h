#pragma once
#include <cstdint>
#include <string>

#include "vpc/cp437.h"

// The text screen stores code page 437 bytes; the terminal speaks UTF-8.

namespace murvan {

// The platform's table: the code point a screen byte shows, and the screen
// byte of a code point (-1 when the code page lacks it).
using vpc::cp437_from_code_point;
using vpc::cp437_glyph;

// The UTF-8 text a screen byte is shown as.
std::string cp437_to_utf8(uint8_t code);

// A UTF-8 argument as screen bytes: characters of the code page map to their
// byte, other characters become '?', and bytes that are not valid UTF-8 stay
// as they are.
std::string utf8_to_cp437(const std::string& text);

}  // namespace murvan
