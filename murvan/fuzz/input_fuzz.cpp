// Bytes from a terminal or a pipe through the key decoder, and a shadow file's
// contents through its reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "key_decoder.h"
#include "shadow_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // As from a terminal and as from a file or pipe.
  for (const bool redirected : {false, true}) {
    murvan::KeyDecoder decoder(redirected);
    // Fed in two pieces, so that sequences cut in the middle are exercised.
    decoder.feed(bytes.data(), size / 2);
    decoder.feed(bytes.data() + size / 2, size - size / 2);
    decoder.flush_partial();
  }
  murvan::ShadowScreen shadow;
  if (murvan::parse_shadow(bytes, shadow) && murvan::format_shadow(shadow) != bytes)
    __builtin_trap();
  return 0;
}
