#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

// Typed text (UTF-8) as the code-page-437 characters of the PC.

namespace vpc::detail {

// The next character of UTF-8 text as a CP437 byte (0 when it has none);
// advances *pos past it.
uint8_t next_cp437(std::string_view utf8, size_t* pos);

}  // namespace vpc::detail
