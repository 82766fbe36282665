/*
 * Adapts the platform layer's keyboard and joystick calls to the kit's plain int and pointer
 * results, keeping no state of its own. The polling read goes through the waiting one after a
 * readiness test.
 */
#include <vpc/joystick.h>
#include <vpc/keyboard.h>

#include "gfxkit/gfx.h"

void kbd_install(int on) {
  vpc::set_key_capture(on != 0);
}

int kbd_is_down(int scan) {
  // Checked before the cast, which would otherwise turn 256 into scan code 0.
  if (scan < 0 || scan > 255) return 0;
  return vpc::key_held(static_cast<uint8_t>(scan)) ? 1 : 0;
}

int kbd_letter_is_down(char letter) {
  return vpc::letter_held(letter) ? 1 : 0;
}

void kbd_wait_key(uint8_t* ascii, uint8_t* extended) {
  const vpc::Keystroke k = vpc::bios_read_key();
  *ascii = k.ascii;
  *extended = k.ascii == 0 ? k.scan : 0;
}

void kbd_poll_key(uint8_t* ascii, uint8_t* extended) {
  *ascii = 0;
  *extended = 0;
  if (!vpc::bios_key_ready()) return;
  kbd_wait_key(ascii, extended);
}

int joy_init(int n) {
  return n == 1 && vpc::joy_present() ? 0 : -1;
}
int joy_x(int n) {
  return n == 1 ? vpc::joy_axis(0) : 0;
}
int joy_y(int n) {
  return n == 1 ? vpc::joy_axis(1) : 0;
}
int joy_buttons(int n) {
  return n == 1 ? vpc::joy_buttons() : 0;
}
