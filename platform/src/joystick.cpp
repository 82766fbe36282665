/*
 * Keeps one two-axis, two-button joystick's state, written by the backend setters and read by the
 * public calls. Each read first tells the backend a joystick is wanted, then pumps, so due events
 * are handled before the state is looked at.
 */
#include "vpc/joystick.h"

#include <algorithm>

#include "joystick_state.h"
#include "machine.h"
#include "vpc/lifecycle.h"

namespace vpc {
namespace detail {
namespace {
bool g_present = false;
int g_axis[2] = {kJoyRest, kJoyRest};
int g_buttons = 0;
}  // namespace

void set_joy_present(bool on) {
  g_present = on;
  // Unplugging clears the state, so a stick plugged in later starts centred with no button stuck
  // down.
  if (!on) {
    g_axis[0] = g_axis[1] = kJoyRest;
    g_buttons = 0;
  }
}
void set_joy_axis(int axis, int value) {
  if (axis == 0 || axis == 1) g_axis[axis] = std::clamp(value, 0, 255);
}
void set_joy_button(int button, bool down) {
  if (button < 0 || button > 1) return;
  if (down)
    g_buttons |= 1 << button;
  else
    g_buttons &= ~(1 << button);
}
}  // namespace detail

bool joy_present() {
  detail::backend().joystick_wanted();
  pump();
  return detail::g_present;
}
int joy_axis(int axis) {
  detail::backend().joystick_wanted();
  pump();
  // An axis other than 0 or 1 gives 0, not the rest value.
  if (axis < 0 || axis > 1) return 0;
  // A joystick pulled out reads as one left alone, so nothing steers by itself.
  if (!detail::g_present) return kJoyRest;
  return detail::g_axis[axis];
}
int joy_buttons() {
  detail::backend().joystick_wanted();
  pump();
  return detail::g_present ? detail::g_buttons : 0;
}

}  // namespace vpc
