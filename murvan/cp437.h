#pragma once
#include <cstdint>
#include <string>

// The text screen stores code page 437 bytes; the terminal speaks UTF-8.

namespace murvan {

// Unicode code point shown for a screen byte (0 and 255 show as a space).
char32_t cp437_glyph(uint8_t code);

// The UTF-8 text a screen byte is shown as.
std::string cp437_to_utf8(uint8_t code);

// A UTF-8 argument as screen bytes: characters of the code page map to their
// byte, other characters become '?', and bytes that are not valid UTF-8 stay
// as they are.
std::string utf8_to_cp437(const std::string& text);

// The screen byte of one code point, or -1 when the code page lacks it.
int cp437_from_code_point(char32_t cp);

}  // namespace murvan
