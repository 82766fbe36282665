#pragma once
#include <cstddef>
#include <cstdint>

// Video memory, palettes and the display.
//
// Modes (BIOS numbering):
//   3  text: the terminal the program was started from; setting it closes the window.
//  18  640 x 480, 16 colours: four bit planes of 80 bytes a row (38400 bytes each),
//      written through the sequencer map mask, the graphics-controller bit mask and
//      read through the read map, as on the real adapter.
//  19  320 x 200, 256 colours: one byte a pixel, 320 bytes a row.
//  20  320 x 200, 256 colours shown through a window at a pan position of one
//      byte-a-pixel page memory (default 320 x 200, set by set_page_size).
//
// A displayed pixel's colour: modes 19/20 DAC[byte]; mode 18 DAC[attribute[plane bits]].
// Each mode set loads the default palettes and clears memory: attributes 0..15 the EGA
// default 0,1,2,3,4,5,20,7,56..63; in mode 18 DAC 0..63 the 64 EGA colours (so that
// the attributes show the 16 standard colours), in modes 19/20 DAC 0..15 the 16
// standard colours, 16..31 greys.
//
// The display is refreshed at the mode's rate (70 Hz for 320 x 200, 60 Hz for
// 640 x 480) inside pump(); a refresh in which nothing changed presents nothing.

namespace vpc {

enum : int { kModeText = 3, kMode640x16 = 18, kMode320x256 = 19, kModePaged = 20 };

void set_mode(int mode);
int get_mode();

// Width and height of the visible screen of the current mode (0 in text mode).
int screen_width();
int screen_height();

// --- byte-per-pixel modes 19 and 20 ---
// Page memory of mode 20 (w x h bytes, at most 1024 x 1024); ignored in other modes.
void set_page_size(int width, int height);
// Linear memory: mode 19 320 x 200; mode 20 the page memory. Row r starts at r * mem_width().
uint8_t* pixels();
int mem_width();
int mem_height();
// Top-left corner of the page memory shown in the 320 x 200 window (mode 20).
void set_pan(int x, int y);
int pan_x();
int pan_y();

// --- planar mode 18 ---
namespace vga {
// Register files: sequencer (index 2 = map mask), graphics controller
// (0 set/reset, 1 enable set/reset, 3 data rotate / function, 4 read map,
// 5 mode, 8 bit mask). Reading back the value written works as on a VGA.
void write_sequencer(int index, uint8_t value);
uint8_t read_sequencer(int index);
void write_graphics(int index, uint8_t value);
uint8_t read_graphics(int index);
// CPU access to A000:offset (offset 0 .. 65535, the whole segment; the screen
// shows the first 38400). A read loads the four latches and returns the
// read-map plane; a write goes to the planes enabled by the map mask in the
// graphics mode register's write mode: 0 the value after set/reset and
// rotate/function, 1 the latches as they are, 2 the value's low four bits as
// colour, 3 set/reset under the rotated value; 0, 2 and 3 combine with the
// latches under the bit mask.
uint8_t read(uint32_t offset);
void write(uint32_t offset, uint8_t value);
// write() of count bytes to offset, offset + 1, ... (a plane row, say); bytes
// past the segment are dropped. A plain write (mode 0, no rotate, function or
// set/reset, full bit mask) copies straight into the mapped planes.
void write_bytes(uint32_t offset, const uint8_t* bytes, size_t count);
// Direct access to plane p (0..3), 38400 bytes, bit 7 the leftmost pixel:
// the fast path of the drawing layer. No register applies.
uint8_t* plane(int p);
}  // namespace vga

// --- palettes ---
// DAC entries, 6-bit components (0..63).
void set_dac(int index, uint8_t r, uint8_t g, uint8_t b);
void get_dac(int index, uint8_t* r, uint8_t* g, uint8_t* b);
// Attribute-controller palette registers 0..15: 6-bit EGA colour values (rgbRGB),
// selecting DAC entries 0..63.
void set_attribute(int index, uint8_t ega_value);
uint8_t get_attribute(int index);

// Blocks until the next vertical retrace begins (the next refresh of the
// display), presenting that frame. A program that flips pages with it runs at
// the mode's refresh rate.
void wait_retrace();

}  // namespace vpc
