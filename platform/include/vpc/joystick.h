#pragma once

// Joystick 1 on the game port: two axes of raw counts 0..255 resting at 128,
// two buttons. Fed by SDL game controllers (stick and D-pad), hot-plug aware;
// headless present only with VPC_JOYSTICK=1.

namespace vpc {

inline constexpr int kJoyRest = 128;

bool joy_present();
// axis 0 horizontal (0 left .. 255 right), 1 vertical (0 up .. 255 down);
// kJoyRest while no joystick is plugged in.
int joy_axis(int axis);
// Bit 0 button 1, bit 1 button 2, set while pressed; 0 while none is plugged in.
int joy_buttons();

}  // namespace vpc
