#pragma once
#include <cstdint>

// The graphics kit of the shooter and the picture-show utility: video modes,
// page memory and panning, rectangles, bitmaps, PCX display, the held-key
// keyboard handler, BIOS key reads, the joystick and the clock.
// Pixels: x rightward, y downward; rectangles are inclusive (left, right, top, bottom).

// Modes: 3 text (closes the window), 18 640x480x16, 19 320x200x256,
// 20 320x200x256 through a pan window of the page memory.
void gfx_set_mode(int mode);
int gfx_get_mode();
// Page memory of mode 20: one width x height byte-a-pixel surface.
void gfx_set_page_size(int width, int height);
void gfx_set_clip(int minx, int maxx, int miny, int maxy);
void gfx_pan(int x, int y);
void gfx_set_colour(int index);
// Filled in the current colour; not clipped (but kept inside the page memory).
void gfx_fill_rect(int minx, int maxx, int miny, int maxy);
// The cursor: bitmaps go with their lower-left corner on it.
void gfx_move(int x, int y);
// One-bit bitmap, bytes_wide bytes a row, bottom row first, bit 7 leftmost;
// set bits drawn in the current colour, clear bits untouched.
void gfx_draw_mono(const uint8_t* bits, int bytes_wide, int rows);
// Byte-a-pixel bitmap, bottom row first, colour 0 transparent, clipped.
void gfx_draw_image_clipped(const uint8_t* pixels, int width, int height);
// Reads the width x height rectangle above the cursor in that same form.
void gfx_get_image(uint8_t* pixels, int width, int height);
// Copies a rectangle so that its lower-left corner lands on (x, y).
void gfx_copy_rect(int minx, int maxx, int miny, int maxy, int x, int y);
// The same, skipping transparent pixels (see gfx_set_transparent).
void gfx_copy_rect_transparent(int minx, int maxx, int miny, int maxy, int x, int y);
// Bit i makes colour i (0..15) transparent for the transparent copy.
void gfx_set_transparent(int mask);
// Decodes a PCX picture into video memory and loads its palette.
// flags 0: at the header's place; flags 2: upper-left corner on the cursor.
// Returns 0 when shown, nonzero when the file is missing or unreadable.
int gfx_show_pcx(const char* file, int flags);
// The same for a picture already decoded (for callers that read other kinds).
struct PcxImage;
int gfx_show_pcx_image(const PcxImage& img, int flags);
// Text screen restored at exit.
void gfx_reset();

// Keyboard. kbd_install(1): held state per scan code, keystrokes no longer
// reach the BIOS buffer; kbd_install(0) removes the handler.
void kbd_install(int on);
int kbd_is_down(int scan);
// The key that gives this letter on the player's layout is down.
int kbd_letter_is_down(char letter);
// The next BIOS keystroke; ascii 0 marks an extended key (its scan code in extended).
void kbd_wait_key(uint8_t* ascii, uint8_t* extended);
// The same without waiting; both 0 when no keystroke is waiting.
void kbd_poll_key(uint8_t* ascii, uint8_t* extended);

// Joystick n (only 1 exists): -1 when absent, else 0.
int joy_init(int n);
int joy_x(int n);
int joy_y(int n);
// Bit 0 button 1, bit 1 button 2.
int joy_buttons(int n);

// BIOS tick count, 18.2 a second, counted from midnight.
uint32_t clock_ticks();
// Returns after n BIOS ticks.
void wait_ticks(int n);

// Benchmarks measure a frame's work without the retrace wait of gfx_pan.
void gfx_set_retrace_wait(bool on);
