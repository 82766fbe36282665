// A small program on the platform for the end-to-end tests: each command
// exercises one service and prints what it saw.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "vpc/desktop.h"
#include "vpc/vpc.h"

namespace {

unsigned g_user_ticks = 0;
void count_tick() {
  ++g_user_ticks;
}

void on_exit_request() {
  std::printf("exit handler at %llu ms\n", static_cast<unsigned long long>(vpc::millis()));
  std::fflush(stdout);
  std::exit(3);
}

int read_keys() {
  for (;;) {
    vpc::Keystroke k = vpc::bios_read_key();
    std::printf("key %d %d held=%d\n", k.ascii, k.scan, vpc::key_held(k.scan) ? 1 : 0);
    std::fflush(stdout);  // the test waits for each line before it lets the key go
    if (k.scan == vpc::kScanEsc) return 0;
  }
}

int keys() {
  vpc::set_mode(vpc::kMode320x256);
  return read_keys();
}

// As a game does: its own keyboard handler is installed while Alt goes down,
// then removed (a white corner tells a window test), and the BIOS reads keys.
int captured() {
  vpc::set_mode(vpc::kMode320x256);
  vpc::set_key_capture(true);
  while (!vpc::key_held(vpc::kScanAlt)) vpc::idle(10);
  vpc::set_key_capture(false);
  for (int y = 0; y < 20; ++y) std::memset(vpc::pixels() + y * vpc::mem_width(), 15, 20);
  return read_keys();
}

// As a game in play: the keys are captured and the window may pause. The test
// pauses, resumes with a modifier it keeps held, then holds Space: the probe
// stops capturing (a white corner) and the BIOS reads keys.
int pausable() {
  vpc::set_mode(vpc::kMode320x256);
  vpc::set_key_capture(true);
  vpc::set_pause_allowed(true);
  for (int y = 0; y < 20; ++y) std::memset(vpc::pixels() + y * vpc::mem_width(), 7, 20);
  while (!vpc::key_held(vpc::kScanSpace)) vpc::idle(10);
  vpc::set_pause_allowed(false);
  vpc::set_key_capture(false);
  for (int y = 0; y < 20; ++y) std::memset(vpc::pixels() + y * vpc::mem_width(), 15, 20);
  return read_keys();
}

int buffered() {
  // Waits without reading, then drains: shows order and overflow.
  vpc::wait_ms(
      unsigned(std::atoi(std::getenv("PROBE_WAIT_MS") ? std::getenv("PROBE_WAIT_MS") : "3000")));
  vpc::Keystroke k;
  while (vpc::bios_peek_key(&k)) {
    vpc::bios_read_key();
    std::printf("%c", k.ascii ? char(k.ascii) : '?');
  }
  std::printf("\n");
  return 0;
}

int ticks(int rate) {
  vpc::set_user_tick_handler(count_tick);
  vpc::set_user_tick_rate(rate);
  uint32_t t0 = vpc::bios_ticks();
  g_user_ticks = 0;
  vpc::wait_ms(10000);
  uint32_t t1 = vpc::bios_ticks();
  std::printf("bios %u user %u\n", t1 - t0, g_user_ticks);
  return 0;
}

// A user-tick handler set while the page only waits for a key: the ticks
// that fell inside the wait come when it ends, every one.
int input_ticks() {
  vpc::set_mode(vpc::kMode320x256);
  vpc::set_user_tick_handler(count_tick);
  const uint32_t t0 = vpc::bios_ticks();
  g_user_ticks = 0;
  std::printf("waiting\n");
  std::fflush(stdout);
  while (!vpc::bios_key_ready()) vpc::idle_until_input();
  const uint32_t t1 = vpc::bios_ticks();
  std::printf("bios %u user %u\n", t1 - t0, g_user_ticks);
  return 0;
}

int midnight() {
  uint32_t before = vpc::bios_ticks();
  vpc::wait_ticks(40);
  std::printf("before %u after %u\n", before, vpc::bios_ticks());
  return 0;
}

// Mode 19 and mode 18 patterns with known colours at known places.
int draw() {
  vpc::set_mode(vpc::kMode320x256);
  uint8_t* p = vpc::pixels();
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) p[y * 320 + x] = uint8_t(x < 160 ? 1 : 4);  // blue | red
  vpc::set_dac(200, 63, 32, 0);
  p[100 * 320 + 10] = 200;
  vpc::wait_ms(500);
  vpc::set_mode(vpc::kModePaged);
  vpc::set_page_size(352, 744);
  p = vpc::pixels();
  for (int y = 0; y < 744; ++y)
    for (int x = 0; x < 352; ++x) p[y * 352 + x] = uint8_t(y >= 240 ? 2 : 0);  // second page green
  vpc::set_pan(0, 240);
  vpc::wait_ms(500);
  vpc::set_mode(vpc::kMode640x16);
  // Left half light red through the registers, right half yellow in plane writes.
  vpc::vga::write_sequencer(2, 0x0F);
  vpc::vga::write_graphics(8, 0xFF);
  for (uint32_t row = 0; row < 480; ++row)
    for (uint32_t col = 0; col < 40; ++col) {
      vpc::vga::write_sequencer(2, 0x0F);
      vpc::vga::write(row * 80 + col, 0x00);
      vpc::vga::write_sequencer(2, 0x0C);  // planes 2 and 3: colour 12
      vpc::vga::write(row * 80 + col, 0xFF);
    }
  for (int pl = 0; pl < 4; ++pl)
    for (uint32_t row = 0; row < 480; ++row)
      std::memset(vpc::vga::plane(pl) + row * 80 + 40, (14 >> pl) & 1 ? 0xFF : 0x00, 40);
  vpc::mouse_reset();
  vpc::mouse_show();
  for (;;) vpc::idle(1000);
}

int tone() {
  if (!vpc::audio_open()) {
    std::printf("no sound card\n");
    return 0;
  }
  std::vector<int16_t> click(4410, 8000);
  vpc::wait_ms(100);
  vpc::speaker_tone(440);
  vpc::wait_ms(500);
  vpc::speaker_off();
  vpc::play_sample(click.data(), click.size(), 22050);
  vpc::wait_ms(400);
  std::printf("sound done\n");
  return 0;
}

// Speaker alone: 440 Hz for half a second. A busy machine may wake the wait
// late, so the tone's length is reported as the times measured just inside
// and just outside the two speaker calls; and how long the device has run.
int speaker() {
  if (!vpc::audio_open()) {
    std::printf("no sound card\n");
    return 0;
  }
  vpc::wait_ms(100);
  const uint64_t before_on = vpc::millis();
  vpc::speaker_tone(440);
  const uint64_t after_on = vpc::millis();
  vpc::wait_ms(500);
  const uint64_t before_off = vpc::millis();
  vpc::speaker_off();
  const uint64_t after_off = vpc::millis();
  vpc::wait_ms(300);
  std::printf("speaker on for %llu to %llu ms, audio for %llu ms\n",
              static_cast<unsigned long long>(before_off - after_on),
              static_cast<unsigned long long>(after_off - before_on),
              static_cast<unsigned long long>(vpc::millis()));
  return 0;
}

int mouse() {
  vpc::set_mode(vpc::kMode640x16);
  int buttons = 0;
  if (!vpc::mouse_reset(&buttons)) {
    std::printf("no mouse\n");
    return 0;
  }
  vpc::mouse_show();
  for (;;) {
    int n, x, y;
    vpc::mouse_presses(0, &n, &x, &y);
    if (n) std::printf("left %d at %d %d\n", n, x, y);
    vpc::mouse_releases(1, &n, &x, &y);
    if (n) {
      std::printf("right released at %d %d\n", x, y);
      return 0;
    }
    vpc::idle(50);
  }
}

int joystick() {
  std::printf("present %d\n", vpc::joy_present() ? 1 : 0);
  vpc::wait_ms(1000);
  std::printf("x %d y %d buttons %d\n", vpc::joy_axis(0), vpc::joy_axis(1), vpc::joy_buttons());
  return 0;
}

// The controller's stick as the pointer: where it stands after 0.5 and 1.5 s,
// and the presses of A as the left button.
int pad_pointer() {
  vpc::set_mode(vpc::kMode640x16);
  vpc::mouse_reset();
  vpc::set_pad_pointer(true);
  for (int ms : {500, 1000}) {
    vpc::wait_ms(ms);
    int x, y, b;
    vpc::mouse_position(&x, &y, &b);
    std::printf("at %d %d\n", x, y);
  }
  int n, x, y;
  vpc::mouse_presses(0, &n, &x, &y);
  std::printf("left %d\n", n);
  return 0;
}

int wait_forever() {
  vpc::set_mode(vpc::kMode320x256);
  for (;;) vpc::idle(1000);
}

// A still picture in a real window, reporting where the mouse driver puts
// the pointer.
int window() {
  vpc::set_mode(vpc::kMode320x256);
  uint8_t* p = vpc::pixels();
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) p[y * 320 + x] = uint8_t(x < 160 ? 1 : 4);
  p[100 * 320 + 160] = 15;
  vpc::mouse_reset();
  int last_x = -1, last_y = -1;
  for (;;) {
    int x, y, b;
    vpc::mouse_position(&x, &y, &b);
    if (x != last_x || y != last_y) {
      std::printf("mouse %d %d\n", x, y);
      std::fflush(stdout);
      last_x = x;
      last_y = y;
    }
    vpc::idle(1000);
  }
}

// A page that sounds once and then only waits for keys; each key sounds
// again, Esc ends it.
int quiet() {
  vpc::set_mode(vpc::kMode320x256);
  if (!vpc::audio_open()) {
    std::printf("no sound card\n");
    return 0;
  }
  for (;;) {
    vpc::speaker_tone(440);
    vpc::wait_ms(200);
    vpc::speaker_off();
    std::printf("sounded\n");
    std::fflush(stdout);
    while (!vpc::bios_key_ready()) vpc::idle_until_input();
    if (vpc::bios_read_key().scan == vpc::kScanEsc) return 0;
  }
}

// Draws one frame, waits a millisecond, then makes no more calls into the
// platform: what the window shows is what that one wait presented.
int first_frame() {
  vpc::set_mode(vpc::kMode320x256);
  std::memset(vpc::pixels(), 1, size_t(320) * 200);
  vpc::wait_ms(1);
  std::printf("drawn\n");
  std::fflush(stdout);
  std::this_thread::sleep_for(std::chrono::minutes(2));
  return 0;
}

int spin() {
  // A polling loop that never idles must still see time pass.
  uint32_t t0 = vpc::bios_ticks();
  while (vpc::bios_ticks() - t0 < 18) {
  }
  std::printf("spun\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  vpc::init("probe");
  vpc::set_exit_handler(on_exit_request);
  std::string cmd = argc > 1 ? argv[1] : "";
  if (cmd == "keys") return keys();
  if (cmd == "captured") return captured();
  if (cmd == "pausable") return pausable();
  if (cmd == "buffered") return buffered();
  if (cmd == "ticks") return ticks(argc > 2 ? std::atoi(argv[2]) : 1);
  if (cmd == "midnight") return midnight();
  if (cmd == "draw") return draw();
  if (cmd == "tone") return tone();
  if (cmd == "speaker") return speaker();
  if (cmd == "mouse") return mouse();
  if (cmd == "joystick") return joystick();
  if (cmd == "wait") return wait_forever();
  if (cmd == "padpointer") return pad_pointer();
  if (cmd == "spin") return spin();
  if (cmd == "quiet") return quiet();
  if (cmd == "input-ticks") return input_ticks();
  if (cmd == "first-frame") return first_frame();
  if (cmd == "window") return window();
  std::fprintf(stderr, "probe: unknown command\n");
  return 2;
}
