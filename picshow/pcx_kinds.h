#pragma once
#include <gfxkit/pcx.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// PCX kinds that other tools write and the graphics kit does not decode:
// 24-bit colour in three planes, or four with alpha (mapped to a fixed
// 6 x 8 x 5 palette of 240 colours; alpha is ignored), 1 bit in one plane
// (black and white), and 2 or 4 bits packed in one plane (the header's
// colours). False for anything else or a damaged header, and why when asked.
// A true-colour picture's own colours go to trueColours when given (3 bytes a
// pixel, top row first); for the other kinds it is emptied.
bool decodeOtherPcx(const uint8_t* data, size_t size, PcxImage* out,
                    std::vector<uint8_t>* trueColours = nullptr, PcxFault* why = nullptr);

// The fixed palette's index nearest to a colour.
uint8_t nearestFixedColour(uint8_t r, uint8_t g, uint8_t b);
