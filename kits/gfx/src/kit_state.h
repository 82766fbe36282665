#pragma once
#include <cstdint>

// The kit's own state, shared by its source files.
namespace gfxkit {

struct State {
  int clipMinX = 0, clipMaxX = 0, clipMinY = 0, clipMaxY = 0;
  int cursorX = 0, cursorY = 0;
  uint8_t colour = 0;
  uint16_t transparentMask = 0;
  bool retraceWait = true;
};

extern State state;
bool linearMode();

}  // namespace gfxkit
