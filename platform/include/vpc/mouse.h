#pragma once

// The mouse driver: interrupt 33h functions 0 to 6. Positions are in the
// pixels of the current mode. The pointer is drawn by the platform at
// presentation (a software pointer), never into video memory.
// Absent when VPC_MOUSE=0 (or, in a window, when the user says so).

namespace vpc {

// Function 0: resets the driver (pointer hidden, hide counter -1, centred,
// counts cleared). Returns true when a driver is installed; buttons gets 2.
bool mouse_reset(int* buttons = nullptr);
// Functions 1 and 2: the pointer shows while the hide counter is 0.
void mouse_show();
void mouse_hide();
// Function 3: position and buttons (bit 0 left, bit 1 right).
void mouse_position(int* x, int* y, int* buttons);
// Function 4.
void mouse_set_position(int x, int y);
// Functions 5 and 6 for button 0 (left) or 1 (right): the number of presses
// (releases) since the last call, which the call clears, and the position at the
// last one. Returns the current button bits.
int mouse_presses(int button, int* count, int* x, int* y);
int mouse_releases(int button, int* count, int* x, int* y);

}  // namespace vpc
