#pragma once
#include <cstdint>
#include <string_view>

// A game controller as SDL names its parts. Its stick and D-pad also drive the
// game port (vpc/joystick.h: A or X is button 1, B or Y button 2); what its
// buttons do beyond that is the program's choice, made here:
// - keys: a button presses a key of the PC keyboard (held state and keystroke)
//   from its press to its release;
// - Start pauses while the program allows pausing (vpc/desktop.h), and any
//   button ends a pause;
// - pointer: the left stick moves the mouse pointer, faster the further it is
//   pushed, A is the left button and B the right one;
// - text entry: the platform draws a letter chooser over the frame (up/down
//   change the letter, A or right types it, B or left types Backspace, Start
//   types Enter).
// Headless, the script's "pad BUTTON down|up" and "pad AXIS VALUE" drive it.

namespace vpc {

enum class PadButton : uint8_t {
  A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight,
};
inline constexpr int kPadButtons = 15;
enum class PadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
inline constexpr int kPadAxes = 6;

// A button by SDL's name ("a", "start", "dpup", "rightshoulder"; any case).
bool pad_button_by_name(std::string_view name, PadButton* b);

bool pad_present();
bool pad_button(PadButton b);
int pad_axis(PadAxis a);  // -32768..32767, triggers 0..32767

// The key (scan code; 0 none) a button presses from now on; a press already
// made keeps its key until it is released.
void set_pad_key(PadButton b, uint8_t scan);
void set_pad_pointer(bool on);
void set_pad_text_entry(bool on);

}  // namespace vpc
