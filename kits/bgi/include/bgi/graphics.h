#pragma once
#include <cstddef>
#include <cstdint>

// A 640 x 480, 16-colour graphics layer with the semantics of the classic BGI
// interface: a graphics result, viewports with clipping, drawing state (colour,
// fill, line style), stroked fonts with justification and sizes, image save
// and restore, palettes. It draws straight into the platform's mode-18 plane
// memory, so direct plane writes by other code show on the same screen.
// All coordinates are relative to the current viewport.

namespace bgi {

// --- graphics results (the value graph_result() returns) ---
enum : int {
  grOk = 0,
  grNoInitGraph = -1,
  grNotDetected = -2,
  grFileNotFound = -3,
  grInvalidDriver = -4,
  grNoLoadMem = -5,
  grInvalidMode = -10,
  grError = -11,
  grInvalidFont = -13,
  grInvalidFontNum = -14,
};

// --- drivers and modes ---
enum : int { kDetect = 0, kVga = 9 };
enum : int { kVgaHi = 2 };  // 640 x 480, 16 colours

// --- colours (the default 16-colour palette) ---
enum : int {
  kBlack,
  kBlue,
  kGreen,
  kCyan,
  kRed,
  kMagenta,
  kBrown,
  kLightGray,
  kDarkGray,
  kLightBlue,
  kLightGreen,
  kLightCyan,
  kLightRed,
  kLightMagenta,
  kYellow,
  kWhite,
};

// --- fonts (by number) ---
enum : int {
  kDefaultFont = 0,
  kTriplexFont = 1,
  kSmallFont = 2,
  kSansSerifFont = 3,
  kGothicFont = 4,
  kTriplexScriptFont = 7,
};
enum : int { kHorizDir = 0 };
// Text justification.
enum : int { kLeftText = 0, kCenterText = 1, kRightText = 2 };
enum : int { kBottomText = 0, kTopText = 2 };  // vertical centre is kCenterText

// --- fill patterns ---
enum : int { kEmptyFill = 0, kSolidFill = 1, kCloseDotFill = 11 };
// --- line styles ---
enum : int { kSolidLine = 0 };
enum : int { kNormWidth = 1, kThickWidth = 3 };
// --- put_image operations ---
enum : int { kCopyPut = 0, kXorPut = 1 };

struct ViewPort {
  int left, top, right, bottom;
  bool clip;
};

struct Palette {
  uint8_t size;
  int8_t colors[16];
};

// Registration of the built-in driver and fonts: returns the driver or font
// number, or a negative graphics result (also kept for graph_result()).
int register_driver();
int register_font(int font);

// Switches to the mode (the driver must be kVga or kDetect, the mode kVgaHi).
// The result is left in graph_result().
void init_graph(int* driver, int* mode, const char* path);
// Back to the text screen.
void close_graph();
// The last result; reading it resets it to grOk.
int graph_result();
// A message text for a result code.
const char* graph_error_msg(int code);
int get_graph_mode();
int get_max_x();
int get_max_y();
int get_max_color();

// --- viewport ---
void set_viewport(int left, int top, int right, int bottom, bool clip);
void get_view_settings(ViewPort* vp);
// Fills the viewport with the background colour; the current position goes to (0, 0).
void clear_viewport();

// --- drawing state ---
void set_color(int color);
int get_color();
void set_bk_color(int color);
int get_bk_color();
void set_fill_style(int pattern, int color);
void get_fill_style(int* pattern, int* color);
void set_line_style(int style, unsigned pattern, int thickness);
int get_line_thickness();

// --- drawing ---
void put_pixel(int x, int y, int color);
int get_pixel(int x, int y);
void line(int x1, int y1, int x2, int y2);
void rectangle(int left, int top, int right, int bottom);
void bar(int left, int top, int right, int bottom);  // filled, no outline
void circle(int x, int y, int radius);
void fill_ellipse(int x, int y, int xradius, int yradius);  // outlined and filled
// Angles in degrees, counter-clockwise from 3 o'clock.
void pie_slice(int x, int y, int start_angle, int end_angle, int radius);
// points: num_points (x, y) pairs; outlined and filled.
void fill_poly(int num_points, const int* points);

// --- current position ---
void move_to(int x, int y);
int get_x();
int get_y();

// --- text ---
void set_text_style(int font, int direction, int char_size);
// Scales the font's natural size by mult_x/div_x and mult_y/div_y until the
// next set_text_style.
void set_user_char_size(int mult_x, int div_x, int mult_y, int div_y);
void set_text_justify(int horiz, int vert);
void out_text_xy(int x, int y, const char* text);
// Draws at the current position; moves it past the text when left-justified.
void out_text(const char* text);
int text_width(const char* text);
int text_height(const char* text);

// --- images ---
// Bytes needed for an image of the rectangle.
unsigned image_size(int left, int top, int right, int bottom);
// Saves the rectangle into buf (image_size bytes); the viewport does not
// clip it. Pixels off the screen are marked and never written back; put_image
// clips to the viewport when clipping is on.
void get_image(int left, int top, int right, int bottom, void* buf);
void put_image(int left, int top, const void* buf, int op);

// --- palettes ---
void set_palette(int index, int color);
void set_all_palette(const Palette* palette);
const Palette* get_default_palette();

}  // namespace bgi
