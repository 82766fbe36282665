// settings.ini as a user may have edited or damaged it: never a crash, and
// what is written back reads the same again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "desktopkit/user_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  desktopkit::KeyValueFile f = desktopkit::KeyValueFile::parse(text);
  const auto scale = f.get_int("scale", 1, 8);
  if (scale && (*scale < 1 || *scale > 8)) std::abort();
  f.get_bool("sound");
  f.set_bool("fullscreen", true);
  f.set("music", text.substr(0, 16));
  const desktopkit::KeyValueFile again = desktopkit::KeyValueFile::parse(f.format());
  if (again.get_bool("fullscreen") != true) std::abort();
  if (again.format() != f.format()) std::abort();
  return 0;
}
