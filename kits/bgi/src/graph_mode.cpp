// Driver and font registration, mode start and the graphics result.
#include <vpc/video.h>

#include "graph_state.h"

namespace bgi {
using detail::state;

namespace detail {

// The single State is a function-local static, so it is built on the first call and every file of
// the layer that calls this shares it.
State& state() {
  static State s;
  return s;
}

void set_result(int code) {
  state().result = code;
}

// Leaves active, result and the driver and font registrations alone, so what was registered before
// init_graph still counts afterwards.
void reset_state() {
  State& s = state();
  s.view = {0, 0, kWidth - 1, kHeight - 1, true};
  s.color = 15;
  s.bk_color = 0;
  s.fill_pattern = kSolidFill;
  s.fill_color = 15;
  s.thickness = kNormWidth;
  s.cp_x = s.cp_y = 0;
  s.font = kDefaultFont;
  s.char_size = 1;
  s.mult_x = s.div_x = s.mult_y = s.div_y = 1;
  s.horiz = kLeftText;
  s.vert = kTopText;
}

}  // namespace detail

namespace {

struct ErrorText {
  int code;
  const char* text;
};

const ErrorText kErrorTexts[] = {
    {grOk, "No error"},
    {grNoInitGraph, "Graphics not initialized"},
    {grNotDetected, "Graphics hardware not detected"},
    {grFileNotFound, "Device driver file not found"},
    {grInvalidDriver, "Invalid device driver"},
    {grNoLoadMem, "Not enough memory to load driver"},
    {grInvalidMode, "Invalid graphics mode for selected driver"},
    {grError, "Graphics error"},
    {grInvalidFont, "Invalid font file"},
    {grInvalidFontNum, "Invalid font number"},
};

bool known_font(int font) {
  switch (font) {
    case kTriplexFont:
    case kSmallFont:
    case kSansSerifFont:
    case kGothicFont:
    case kTriplexScriptFont:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Must run before init_graph, which otherwise stops with grFileNotFound. close_graph does not undo
// it.
int register_driver() {
  state().driver_registered = true;
  return kVga;
}

// Sets one bit per font number, so kGothicFont (4) sets 0x10 and registering a font twice changes
// nothing. kDefaultFont is not in known_font and is refused.
int register_font(int font) {
  if (!known_font(font)) {
    detail::set_result(grInvalidFontNum);
    return grInvalidFontNum;
  }
  state().fonts_registered |= 1u << font;
  return font;
}

// A failed check leaves its code in the result and returns before active or the drawing state
// changes. A null driver counts as kDetect.
void init_graph(int* driver, int* mode, const char* /*path*/) {
  detail::State& s = state();
  int d = driver ? *driver : kDetect;
  if (d != kDetect && d != kVga) {
    detail::set_result(grInvalidDriver);
    return;
  }
  // With no driver registered it would have to come from a file, and there are none.
  if (!s.driver_registered) {
    detail::set_result(grFileNotFound);
    return;
  }
  // Detection ignores the mode passed in and writes both choices back; an explicit kVga needs a
  // mode that already holds kVgaHi.
  if (d == kDetect) {
    if (driver) *driver = kVga;
    if (mode) *mode = kVgaHi;
  } else if (!mode || *mode != kVgaHi) {
    detail::set_result(grInvalidMode);
    return;
  }
  vpc::set_mode(vpc::kMode640x16);
  // Reading the mode back is how a refused mode switch is noticed.
  if (vpc::get_mode() != vpc::kMode640x16) {
    detail::set_result(grNotDetected);
    return;
  }
  s.active = true;
  detail::reset_state();
  set_all_palette(get_default_palette());
  // Set last, so a successful start also clears any older error.
  detail::set_result(grOk);
}

// Does nothing when graphics is off, so a second call leaves the screen mode alone.
void close_graph() {
  if (!state().active) return;
  vpc::set_mode(vpc::kModeText);
  state().active = false;
}

// Keep the value in a variable if it is needed twice: a second call in a row gives grOk.
int graph_result() {
  int r = state().result;
  state().result = grOk;
  return r;
}

const char* graph_error_msg(int code) {
  for (const ErrorText& e : kErrorTexts)
    if (e.code == code) return e.text;
  return "Unknown graphics error";
}

int get_graph_mode() {
  return state().active ? kVgaHi : 0;
}
int get_max_x() {
  return detail::kWidth - 1;
}
int get_max_y() {
  return detail::kHeight - 1;
}
int get_max_color() {
  return 15;
}

// --- palettes ---

namespace {
// Indexes 6 and 8 to 15 do not map to their own number, so a colour must be looked up here before
// it goes to set_attribute.
const Palette kDefaultPalette = {16, {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63}};
}

void set_palette(int index, int color) {
  if (index < 0 || index > 15) {
    detail::set_result(grError);
    return;
  }
  // Only the low six bits count, so 64 acts as 0.
  vpc::set_attribute(index, static_cast<uint8_t>(color & 63));
}

// A negative entry leaves that attribute as it was, and entries past the sixteenth are ignored.
void set_all_palette(const Palette* palette) {
  if (!palette) return;
  for (int i = 0; i < palette->size && i < 16; ++i)
    if (palette->colors[i] >= 0)
      vpc::set_attribute(i, static_cast<uint8_t>(palette->colors[i] & 63));
}

const Palette* get_default_palette() {
  return &kDefaultPalette;
}

// --- drawing state ---

void set_color(int color) {
  state().color = color & 15;
}
int get_color() {
  return state().color;
}

void set_bk_color(int color) {
  // On a 16-colour adapter the background is pixel value 0 shown in another colour.
  state().bk_color = color & 15;
  // No pixel is rewritten: everything already drawn with value 0 changes colour at once. Colour 6,
  // for example, writes 20.
  vpc::set_attribute(0, static_cast<uint8_t>(kDefaultPalette.colors[color & 15]));
}
int get_bk_color() {
  return state().bk_color;
}

void set_fill_style(int pattern, int color) {
  // The accepted patterns are the ones with rows filled in for fill_span, which uses the number as
  // a table index. A refused call keeps both the old pattern and the old colour.
  if (pattern != kEmptyFill && pattern != kSolidFill && pattern != kCloseDotFill) {
    detail::set_result(grError);
    return;
  }
  state().fill_pattern = pattern;
  state().fill_color = color & 15;
}

void get_fill_style(int* pattern, int* color) {
  if (pattern) *pattern = state().fill_pattern;
  if (color) *color = state().fill_color;
}

void set_line_style(int style, unsigned /*pattern*/, int thickness) {
  if (style != kSolidLine || (thickness != kNormWidth && thickness != kThickWidth)) {
    detail::set_result(grError);
    return;
  }
  state().thickness = thickness;
}

int get_line_thickness() {
  return state().thickness;
}

// --- viewport and current position ---

void set_viewport(int left, int top, int right, int bottom, bool clip) {
  // Bounds are inclusive, so 0, 0, 639, 479 is the full screen and left == right is a valid
  // one-pixel width. A refused call keeps the old viewport and position.
  if (left < 0 || top < 0 || right >= detail::kWidth || bottom >= detail::kHeight || left > right ||
      top > bottom) {
    detail::set_result(grError);
    return;
  }
  state().view = {left, top, right, bottom, clip};
  state().cp_x = state().cp_y = 0;
}

void get_view_settings(ViewPort* vp) {
  if (vp) *vp = state().view;
}

void clear_viewport() {
  const ViewPort& v = state().view;
  // The clip is the viewport itself, not clip_rect, and the fill value is 0 whatever bk_color
  // holds, since set_bk_color recolours value 0.
  detail::Clip c{v.left, v.top, v.right, v.bottom};
  for (int y = v.top; y <= v.bottom; ++y) detail::solid_span(y, v.left, v.right, 0, c);
  state().cp_x = state().cp_y = 0;
}

void move_to(int x, int y) {
  state().cp_x = x;
  state().cp_y = y;
}
int get_x() {
  return state().cp_x;
}
int get_y() {
  return state().cp_y;
}

}  // namespace bgi
