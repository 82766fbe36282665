// Any bytes as an input script: parsed or refused with a line number, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<vpc::detail::ScriptEvent> events;
  vpc::detail::ScriptError error;
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (vpc::detail::parse_script(text, &events, &error)) {
    for (size_t i = 1; i < events.size(); ++i)
      if (events[i].at_us < events[i - 1].at_us) __builtin_trap();  // out of order
  } else if (error.line < 1) {
    __builtin_trap();  // a refusal must name its line
  }
  return 0;
}
