#pragma once
#include <cstdint>

namespace azmel {

// The low layer of the trivia game: adapter check, graphics start-up, the
// EGA/VGA register writes of the picture loader, and palette values.
// Drawing itself goes through the bgi graphics layer (bgi/graphics.h).

struct Adapter {
  bool egaPresent = false;         // the adapter answered as an EGA/VGA
  bool registersReadable = false;  // the bit-mask register reads back (a VGA)
};
extern Adapter adapter;

// First step of start-up: sets adapter.egaPresent and adapter.registersReadable.
void detectEgaVga();
// Registers the built-in driver and fonts, switches to 640 x 480 x 16, and
// creates and initialises the pointer (hidden afterwards). Failures print their message and end
// the program with exit code 1.
void startGraphics();
// Back to the text screen.
void closeGraphics();

void writeGraphicsControllerRegister(int index, uint8_t value);
void writeSequencerRegister(int index, uint8_t value);
void setBitMask(uint8_t v);
void setMapMask(uint8_t v);
void setReadMap(uint8_t v);
void selectWritePlane(int p);
void selectReadPlane(int p);
void enableAllPlanes();
void selectReadPlaneZero();

// The six-bit EGA colour value for 8-bit red, green and blue.
uint8_t egaColourFromRgb(int red, int green, int blue);
void setEgaPaletteFromRgb(int entry, int red, int green, int blue);

}  // namespace azmel
