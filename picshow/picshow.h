#pragma once
#include <gfxkit/pcx.h>

#include <cstdint>
#include <string>
#include <vector>

// The mode for the first argument: exactly "1" gives 640 x 480 in 16 colours,
// anything else (or nothing) 320 x 200 in 256 colours.
int modeForFlag(const char* flag);

// Reads and decodes a picture: a regular file only (a FIFO or device is never
// waited on), of any kind picshow shows. Returns an empty string, or why it
// cannot be shown. A true-colour picture's own colours go to trueColours when
// given (see decodeOtherPcx).
std::string loadPicture(const std::string& path, PcxImage* out,
                        std::vector<uint8_t>* trueColours = nullptr);
