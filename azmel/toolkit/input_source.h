#pragma once
#include <vpc/keyboard.h>

namespace azmel {

// Where the toolkit's keyboard and mouse input comes from: the platform by
// default; tests put a scripted source in its place.
struct InputSource {
  bool (*keyReady)();
  vpc::Keystroke (*readKey)();
  bool (*mouseReset)(int* buttons);
  void (*mouseShow)();
  void (*mouseHide)();
  void (*mousePosition)(int* x, int* y, int* buttons);
  void (*mouseSetPosition)(int x, int y);
  int (*mousePresses)(int button, int* count, int* x, int* y);
  int (*mouseReleases)(int button, int* count, int* x, int* y);
  // Called by polling loops while nothing has arrived.
  void (*idle)();
};

const InputSource& input();
// nullptr puts the platform back.
void setInputSource(const InputSource* source);

}  // namespace azmel
