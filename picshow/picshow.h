#pragma once
#include <gfxkit/pcx.h>

#include <string>

// The mode for the first argument: exactly "1" gives 640 x 480 in 16 colours,
// anything else (or nothing) 320 x 200 in 256 colours.
int modeForFlag(const char* flag);

// Reads and decodes a picture: a regular file only (a FIFO or device is never
// waited on), of any kind picshow shows. Returns an empty string, or why it
// cannot be shown.
std::string loadPicture(const std::string& path, PcxImage* out);
