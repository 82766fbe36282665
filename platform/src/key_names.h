#pragma once
#include <span>

#include "key_table.h"

namespace vpc::detail {

// SDL's name of a key and the key table's name of the same key.
struct KeyName {
  const char* sdl;
  const char* pc;
};
std::span<const KeyName> key_names();

}  // namespace vpc::detail
