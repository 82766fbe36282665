// Any command line through the whole dispatcher, on a full-size and a tiny
// in-memory screen, with redirected input that ends at once.
#include <cstddef>
#include <cstdint>
#include <string>

#include "console.h"
#include "dispatch.h"
#include "memory_console.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  for (const auto& [rows, columns] : {std::pair{25, 80}, std::pair{4, 12}}) {
    murvan::MemoryConsole console(rows, columns);
    console.input_is_file = true;
    console.add_keys("y\0P\r", 0);
    console.mouse_present = size % 2 == 1;
    murvan::set_console(&console);
    murvan::run_command_line(line);
  }
  return 0;
}
