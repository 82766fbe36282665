// The picture decoder on arbitrary bytes: every plane row it hands out must
// lie on the screen and inside the line buffer.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "picture_decoder.h"

using namespace azmel;

namespace {

uint8_t gPlanes[4][kScreenRows * kScreenRowBytes];

void sink(int row, int plane, const uint8_t* bytes, int count, void*) {
  if (row < 0 || row >= kScreenRows || count < 0 || count > kScreenRowBytes || plane < 0)
    std::abort();
  std::memcpy(&gPlanes[plane & 3][row * kScreenRowBytes], bytes, static_cast<size_t>(count));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int rows = decodePicture(data, size, sink, nullptr);
  if (rows < 0 || rows > kScreenRows) std::abort();
  return 0;
}
