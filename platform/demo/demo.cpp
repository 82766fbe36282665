// vpcdemo: shows the virtual PC working end to end. F1/F2/F3 switch between
// mode 19, mode 20 (arrow keys pan the page) and mode 18 (click to draw);
// Space plays speaker tones; Esc or closing the window ends it.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tiny_font.h"
#include "vpc/vpc.h"

namespace {

int g_screen = 19;
std::string g_typed;  // recent keystrokes as text

// Sets one pixel in whichever mode is active and drops coordinates outside it, so callers may draw
// over the edges, as the brush at the mouse position does.
void put(int x, int y, int c) {
  if (x < 0 || y < 0) return;
  if (vpc::get_mode() == vpc::kMode640x16) {
    if (x >= 640 || y >= 480) return;
    const uint32_t off = uint32_t(y) * 80 + uint32_t(x) / 8;
    // Eight pixels share a byte, leftmost in the top bit: x = 10 is byte 1 with mask 0x20.
    const uint8_t bit = uint8_t(0x80 >> (x & 7));
    for (int p = 0; p < 4; ++p) {
      uint8_t* plane = vpc::vga::plane(p);
      // Bit p of the colour goes to plane p. Colour 5 sets the pixel's bit in planes 0 and 2 and
      // has to clear it in 1 and 3, or the old colour would mix in.
      plane[off] = (c >> p) & 1 ? plane[off] | bit : plane[off] & ~bit;
    }
    return;
  }
  // Limits are those of the whole page, not the visible part, so the paged screen can be drawn in
  // full before it is panned.
  if (x >= vpc::mem_width() || y >= vpc::mem_height()) return;
  vpc::pixels()[y * vpc::mem_width() + x] = uint8_t(c);
}

void box(int x, int y, int w, int h, int c) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) put(x + i, y + j, c);
}

void text(int x, int y, const std::string& s, int c, int scale = 1) {
  for (char ch : s) {
    // Glyphs are 3 x 5 cells. The unlit ones are painted in colour 0, which lets new text replace
    // old text in place; a character without a glyph leaves a gap of the same width.
    if (const char* g = demo::glyph(ch))
      for (int r = 0; r < 5; ++r)
        for (int k = 0; k < 3; ++k)
          box(x + k * scale, y + r * scale, scale, scale, g[r * 3 + k] == '#' ? c : 0);
    x += 4 * scale;
  }
}

std::string hex2(int v) {
  char b[4];
  std::snprintf(b, sizeof b, "%02X", v & 0xFF);
  return b;
}

void draw_held_keys(int x, int y) {
  for (int s = 0; s < 128; ++s)
    box(x + (s % 16) * 8, y + (s / 16) * 6, 7, 5, vpc::key_held(uint8_t(s)) ? 14 : 8);
}

void draw_joystick(int x, int y) {
  box(x, y, 66, 66, 8);
  if (!vpc::joy_present()) {
    text(x + 4, y + 30, "NO JOY", 7);
    return;
  }
  // A quarter of the axis value fits the frame: 255 becomes 63, and the 2 x 2 dot then ends at the
  // box's last pixel.
  box(x + 1 + vpc::joy_axis(0) / 4, y + 1 + vpc::joy_axis(1) / 4, 2, 2, 15);
  box(x, y + 68, 10, 4, vpc::joy_buttons() & 1 ? 10 : 2);
  box(x + 14, y + 68, 10, 4, vpc::joy_buttons() & 2 ? 12 : 4);
}

void enter(int screen) {
  g_screen = screen;
  if (screen == 19) {
    vpc::set_mode(vpc::kMode320x256);
    text(4, 4, "VPC DEMO  MODE 19", 15, 2);
    for (int c = 0; c < 256; ++c) box(4 + (c % 16) * 9, 20 + (c / 16) * 6, 8, 5, c);
    text(4, 190, "F1 F2 F3 MODES  SPACE TONE  ESC QUIT", 7);
  } else if (screen == 20) {
    vpc::set_mode(vpc::kModePaged);
    vpc::set_page_size(352, 744);
    // Nine bands of 24 colours down the page, from 32 up to 32 + 23 + 8 * 24 = 247.
    for (int y = 0; y < 744; ++y)
      for (int x = 0; x < 352; ++x) put(x, y, 32 + (x / 16 + y / 32) % 24 + (y * 9 / 744) * 24);
    for (int y = 0; y < 744; y += 40) text(8, y + 4, "ROW " + std::to_string(y), 15, 2);
    text(8, 4, "MODE 20  ARROWS PAN", 14, 2);
  } else {
    vpc::set_mode(vpc::kMode640x16);
    for (int c = 0; c < 16; ++c) {
      // Bars through the adapter's registers, as a picture loader writes them.
      vpc::vga::write_graphics(8, 0xFF);
      for (int p = 0; p < 4; ++p) {
        // The map mask lets each write reach plane p alone. Sixteen bars of 5 bytes fill the 80
        // bytes of a line.
        vpc::vga::write_sequencer(2, uint8_t(1 << p));
        for (int y = 40; y < 440; ++y)
          for (int b = 0; b < 5; ++b)
            vpc::vga::write(uint32_t(y) * 80 + c * 5 + b, (c >> p) & 1 ? 0xFF : 0);
      }
    }
    // Enables all four planes again; otherwise later register writes would reach only the last
    // one.
    vpc::vga::write_sequencer(2, 0x0F);
    text(8, 8, "MODE 18  CLICK TO DRAW  RIGHT CLICK CLEARS", 15, 3);
    vpc::mouse_reset();
    vpc::mouse_show();
  }
}

// Blocks for about 360 ms, during which the main loop neither reads keys nor redraws.
void play_tune() {
  static const unsigned notes[] = {523, 659, 784, 1046};
  for (unsigned hz : notes) {
    vpc::speaker_tone(hz);
    vpc::wait_ms(90);
  }
  vpc::speaker_off();
}

// What the dynamic parts of the screen show; redrawn only when it changes,
// so that a demo waiting for a key costs next to nothing.
std::string state_now() {
  std::string st;
  for (int i = 0; i < 128; ++i) st += vpc::key_held(uint8_t(i)) ? '1' : '0';
  // Typed text enters by its length alone, which is enough because it only grows. The tick term
  // changes about once a second, 182 ticks being 10 seconds, and so drives the clock display.
  st += std::to_string(vpc::joy_present()) + "," + std::to_string(vpc::joy_axis(0)) + "," +
        std::to_string(vpc::joy_axis(1)) + "," + std::to_string(vpc::joy_buttons()) + "," +
        std::to_string(g_typed.size()) + "," + std::to_string(vpc::bios_ticks() * 10 / 182);
  return st;
}

std::string time_of_day() {
  unsigned s = unsigned(vpc::bios_ticks() / vpc::kTicksPerSecond);
  char b[16];
  std::snprintf(b, sizeof b, "%02u:%02u:%02u", s / 3600 % 24, s / 60 % 60, s % 60);
  return b;
}

void update() {
  static std::string shown;
  static int shown_screen = 0;
  if (g_screen == 19) {
    std::string st = state_now();
    // The screen is compared too, since a mode change wipes the display even when the state is the
    // same.
    if (st == shown && shown_screen == 19) return;
    shown = st;
    draw_held_keys(160, 20);
    draw_joystick(160, 80);
    text(4, 124, "KEYS:", 11);
    // The last 38 characters at 4 pixels each end at x = 156, just short of the key grid at 160.
    text(4, 132, g_typed.substr(g_typed.size() > 38 ? g_typed.size() - 38 : 0), 15);
    text(4, 150, "TIME " + time_of_day(), 10);
  } else if (g_screen == 20) {
    int x = vpc::pan_x(), y = vpc::pan_y();
    if (vpc::key_held(vpc::kScanLeft)) --x;
    if (vpc::key_held(vpc::kScanRight)) ++x;
    if (vpc::key_held(vpc::kScanUp)) y -= 2;
    if (vpc::key_held(vpc::kScanDown)) y += 2;
    vpc::set_pan(x, y);
  } else {
    int n, x, y, b;
    vpc::mouse_position(&x, &y, &b);
    if (b & 1) {
      // The pointer is taken off the screen while drawing, so that it does not restore old pixels
      // over the new ones when it moves.
      vpc::mouse_hide();
      box(x - 2, y - 2, 5, 5, 15);
      vpc::mouse_show();
    }
    vpc::mouse_presses(1, &n, nullptr, nullptr);
    if (n) {
      vpc::mouse_hide();
      box(0, 40, 640, 400, 1);
      vpc::mouse_show();
    }
    std::string st = std::to_string(x) + " " + std::to_string(y);
    if (st != shown || shown_screen != 18) {
      shown = st;
      // Clears the full height of the text, 5 rows at scale 3, because a shorter position would
      // leave old digits at the end.
      box(8, 450, 200, 15, 0);
      text(8, 450, st, 14, 3);
    }
  }
  shown_screen = g_screen;
}

void on_close() {
  vpc::set_mode(vpc::kModeText);
  std::printf("vpcdemo: window closed\n");
  std::exit(0);
}

}  // namespace

int main() {
  vpc::init("vpcdemo");
  vpc::set_exit_handler(on_close);
  enter(19);
  for (;;) {
    vpc::Keystroke k;
    // Empties the keyboard queue before each redraw; peeking first keeps the read from waiting for
    // a key.
    while (vpc::bios_peek_key(&k)) {
      vpc::bios_read_key();
      // Printable characters are kept as they are, others as a slash and the scan code in hex, so
      // F3 appears as /3D.
      g_typed +=
          k.ascii >= 32 && k.ascii < 127 ? std::string(1, char(k.ascii)) : "/" + hex2(k.scan);
      if (std::getenv("VPCDEMO_TRACE")) std::printf("key %d %d\n", k.ascii, k.scan);
      if (k.scan == vpc::kScanEsc) {
        vpc::set_mode(vpc::kModeText);
        std::printf("vpcdemo: bye\n");
        return 0;
      }
      if (k.scan == vpc::kScanF1) enter(19);
      if (k.scan == vpc::kScanF2) enter(20);
      if (k.scan == 61) enter(18);  // F3
      if (k.ascii == ' ') play_tune();
    }
    update();
    // Panning follows held keys at the refresh rate; otherwise sleep longer.
    if (g_screen == 20)
      vpc::wait_retrace();
    else
      vpc::idle(100);
  }
}
