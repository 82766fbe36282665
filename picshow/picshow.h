#pragma once

// The mode for the first argument: exactly "1" gives 640 x 480 in 16 colours,
// anything else (or nothing) 320 x 200 in 256 colours.
int modeForFlag(const char* flag);
