#pragma once
#include <cstdint>

// A game controller alone plays kelvo. Its stick and D-pad fly and A fires
// through the game port (the joystick switch of the options page); Start
// pauses in play, is P on the title and Space on the pages that ask for it;
// A is Y (the quit dialog's Yes), B is Esc (which asks to quit and answers
// No); the name entry gets the platform's letter chooser.

namespace kelvo {

void setUpPadControls();
// The key Start presses from now on: P on the title, Space elsewhere.
void padStartKey(uint8_t scan);

}  // namespace kelvo
