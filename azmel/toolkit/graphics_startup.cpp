// Adapter check, graphics start-up, adapter registers and palette values.
#include "graphics_startup.h"

#include <bgi/graphics.h>
#include <vpc/video.h>

#include <cstdio>
#include <cstdlib>

#include "pointer.h"

namespace azmel {

Adapter adapter;

void detectEgaVga() {
  // The virtual adapter is always a VGA; what is left to check is that its
  // graphics controller reads back, as the picture loader needs.
  adapter.egaPresent = true;
  setBitMask(1);
  adapter.registersReadable = vpc::vga::read_graphics(8) == 1;
  setBitMask(255);
}

namespace {

struct FontRegistration {
  int font;
  const char* name;
};
// Registration order of the built-in fonts.
const FontRegistration kFontRegistrations[] = {
    {bgi::kGothicFont, "Gothic"},
    {bgi::kSansSerifFont, "SansSerif"},
    {bgi::kSmallFont, "Small"},
    {bgi::kTriplexFont, "Triplex"},
    {bgi::kTriplexScriptFont, "Triple Script"},
};

[[noreturn]] void registrationFailed(const char* name, int code) {
  std::fprintf(stderr, "%s: %s\n", name, bgi::graph_error_msg(code));
  std::exit(1);
}

}  // namespace

void startGraphics() {
  int r = bgi::register_driver();
  if (r < 0) registrationFailed("EGA/VGA", r);
  for (const FontRegistration& f : kFontRegistrations) {
    r = bgi::register_font(f.font);
    if (r < 0) registrationFailed(f.name, r);
  }
  int driver = bgi::kVga, mode = bgi::kVgaHi;
  bgi::init_graph(&driver, &mode, "");
  r = bgi::graph_result();
  if (r != bgi::grOk) {
    std::fprintf(stderr, "Graphics error: %s\n", bgi::graph_error_msg(r));
    std::fprintf(stderr, "Program aborted ...\n");
    std::exit(1);
  }
  PointerDevice& p = createPointer();
  p.initPointer();
  p.resetMouseDriver();
  // The driver's reset hides its pointer; the emulated arrow is hidden the same
  // way, so that the next dialog's show and hide draw and remove it in turn.
  if (!p.mousePresent) p.hidePointer();
}

void closeGraphics() {
  bgi::close_graph();
}

void writeGraphicsControllerRegister(int index, uint8_t value) {
  vpc::vga::write_graphics(index, value);
}
void writeSequencerRegister(int index, uint8_t value) {
  vpc::vga::write_sequencer(index, value);
}
void setBitMask(uint8_t v) {
  writeGraphicsControllerRegister(8, v);
}
void setMapMask(uint8_t v) {
  writeSequencerRegister(2, v);
}
void setReadMap(uint8_t v) {
  writeGraphicsControllerRegister(4, v);
}
void selectWritePlane(int p) {
  setMapMask(static_cast<uint8_t>(1 << (p & 3)));
}
void selectReadPlane(int p) {
  setReadMap(static_cast<uint8_t>(p));
}

void enableAllPlanes() {
  setMapMask(15);
  setBitMask(255);
}

void selectReadPlaneZero() {
  setReadMap(0);
}

uint8_t egaColourFromRgb(int red, int green, int blue) {
  int r = (red / 65) & 3, g = (green / 65) & 3, b = (blue / 65) & 3;
  return static_cast<uint8_t>(((r & 2) << 1) | (g & 2) | ((b & 2) >> 1) | ((r & 1) << 5) |
                              ((g & 1) << 4) | ((b & 1) << 3));
}

void setEgaPaletteFromRgb(int entry, int red, int green, int blue) {
  bgi::set_palette(entry, egaColourFromRgb(red, green, blue));
}

}  // namespace azmel
