#pragma once

// Mouse driver state fed by the backends.

namespace vpc::detail {

bool mouse_installed();
void set_mouse_installed(bool on);
// Movement in the mode's pixels (clamped to the screen); buttons 0 left, 1 right.
void mouse_moved(int x, int y);
void mouse_button(int button, bool down);
// The software pointer: shown while the hide counter is 0.
bool pointer_shown();
int pointer_x();
int pointer_y();
// True once a program has reset the driver (it uses the mouse).
bool mouse_in_use();
bool mouse_button_held();

// The pointer image: kPointerW x kPointerH, hot spot at its top-left.
inline constexpr int kPointerW = 11, kPointerH = 16;
// Row strings: 'X' black, 'W' white, other transparent.
extern const char* const kPointerShape[kPointerH];

}  // namespace vpc::detail
