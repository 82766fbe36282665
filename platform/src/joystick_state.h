#pragma once

// Game-port state fed by the backends.

namespace vpc::detail {
void set_joy_present(bool on);
void set_joy_axis(int axis, int value);      // 0..255
void set_joy_button(int button, bool down);  // button 0 or 1
}  // namespace vpc::detail
