// The browser machine: a canvas, the page's keyboard, mouse and gamepad, and
// Web Audio. The program's blocking loops stay as they are: every wait sleeps
// through ASYNCIFY, which hands the browser its turn.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string_view>
#include <vector>

#include "backends.h"
#include "joystick_state.h"
#include "keyboard_state.h"
#include "mixer.h"
#include "mouse_state.h"
#include "scaling.h"
#include "video_state.h"
#include "vpc/cp437.h"
#include "vpc/joystick.h"
#include "vpc/video.h"

// The page side lives in web/shell/vpc_bridge.js (Module.vpc*); these are the
// calls into it.
EM_JS(void, vpc_js_present, (const uint8_t* rgba, int w, int h), {
  Module.vpcPresent(HEAPU8.subarray(rgba, rgba + w * h * 4), w, h);
});
EM_JS(int, vpc_js_open_audio, (int rate), { return Module.vpcOpenAudio(rate) ? 1 : 0; });
// The program's waits (web/shell/vpc_library.js): a timer that the page's
// input cuts short, so that a wait can last until the next thing due without
// making keys and clicks late.
extern "C" void vpc_js_sleep(double ms);
extern "C" void vpc_js_wake();
EM_JS(void, vpc_js_toggle_fullscreen, (), { Module.vpcToggleFullscreen(); });
EM_JS(void, vpc_js_show_pointer, (int shown), { Module.vpcShowPointer(shown != 0); });

namespace vpc::detail {

namespace {

// A program that polls without waiting still lets the page breathe this often.
constexpr double kYieldEveryMs = 12;
constexpr uint64_t kShortestPressUs = 50'000;
constexpr double kPadEveryMs = 8;

// KeyboardEvent.code: the key's position, as the scan codes are.
constexpr std::pair<std::string_view, const char*> kCodes[] = {
    {"Escape", "Esc"},        {"Minus", "-"},
    {"Equal", "="},           {"Backspace", "Backspace"},
    {"Tab", "Tab"},           {"BracketLeft", "["},
    {"BracketRight", "]"},    {"Enter", "Enter"},
    {"ControlLeft", "Ctrl"},  {"ControlRight", "Ctrl"},
    {"Semicolon", ";"},       {"Quote", "'"},
    {"Backquote", "`"},       {"ShiftLeft", "Shift"},
    {"ShiftRight", "RShift"}, {"Backslash", "\\"},
    {"IntlBackslash", "\\"},  {"Comma", ","},
    {"Period", "."},          {"Slash", "/"},
    {"AltLeft", "Alt"},       {"AltRight", "Alt"},
    {"Space", "Space"},       {"CapsLock", "CapsLock"},
    {"NumLock", "NumLock"},   {"ScrollLock", "ScrollLock"},
    {"NumpadMultiply", "KP*"}, {"NumpadSubtract", "KP-"},
    {"NumpadAdd", "KP+"},     {"NumpadDecimal", "KP."},
    {"NumpadEnter", "KPEnter"}, {"NumpadDivide", "KP/"},
    {"Home", "Home"},         {"ArrowUp", "Up"},
    {"PageUp", "PgUp"},       {"ArrowLeft", "Left"},
    {"ArrowRight", "Right"},  {"End", "End"},
    {"ArrowDown", "Down"},    {"PageDown", "PgDn"},
    {"Insert", "Ins"},        {"Delete", "Del"},
};

const KeyDef* key_of_code(std::string_view code) {
  char name[8];
  if (code.size() == 4 && code.substr(0, 3) == "Key") return find_key(code.substr(3));
  if (code.size() == 6 && code.substr(0, 5) == "Digit") return find_key(code.substr(5));
  if (code.size() == 7 && code.substr(0, 6) == "Numpad" && code[6] >= '0' && code[6] <= '9') {
    std::snprintf(name, sizeof name, "KP%c", code[6]);
    return find_key(name);
  }
  if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F') return find_key(code);
  for (auto [c, n] : kCodes)
    if (c == code) return find_key(n);
  return nullptr;
}

// What the page reported, applied in the program's own flow (handle_events):
// the callbacks run while the program sleeps and must not touch its state.
struct Input {
  enum Kind { KeyDown, KeyUp, Text, Move, Button, Blur } kind;
  const KeyDef* key = nullptr;
  uint8_t ch = 0;
  bool ctrl = false, alt = false, repeat = false;
  int x = 0, y = 0, button = 0;
  bool down = false;
  bool moved = false;  // the page's mouse is somewhere new
};

class WebBackend;
WebBackend* g_web = nullptr;

class WebBackend final : public Backend {
 public:
  explicit WebBackend(const Settings& s) : s_(s) {}
  // The page's callbacks find the machine through g_web: the one installed
  // before init is replaced by init's own.
  ~WebBackend() override {
    if (g_web == this) g_web = nullptr;
  }

  bool setup() {
    g_web = this;
    start_ms_ = emscripten_get_now();
    last_yield_ms_ = start_ms_;
    set_mouse_installed(s_.mouse);
    set_joy_present(false);
    const char* win = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(win, this, true, &WebBackend::on_key);
    emscripten_set_keyup_callback(win, this, true, &WebBackend::on_key);
    emscripten_set_mousedown_callback("#canvas", this, true, &WebBackend::on_mouse);
    emscripten_set_mouseup_callback(win, this, true, &WebBackend::on_mouse);
    emscripten_set_mousemove_callback("#canvas", this, true, &WebBackend::on_mouse);
    emscripten_set_blur_callback(win, this, true, &WebBackend::on_blur);
    emscripten_set_visibilitychange_callback(this, true, &WebBackend::on_visibility);
    return true;
  }

  bool is_headless() const override { return false; }

  uint64_t now_us() override { return uint64_t((emscripten_get_now() - start_ms_) * 1000.0); }

  void poll_step() override {
    // A loop that only polls would freeze the page: let it have a turn now and then.
    if (emscripten_get_now() - last_yield_ms_ >= kYieldEveryMs) sleep_ms(0);
  }

  void handle_events(uint64_t now) override {
    while (!inputs_.empty()) {
      const Input& in = inputs_.front();
      if (now < release_due(in)) break;
      if (in.kind == Input::KeyDown) down_at_[in.key->scan] = now;
      if (in.kind == Input::Button && in.down) button_down_at_[in.button] = now;
      apply(in);
      inputs_.pop_front();
      watch_.events_seen = true;
    }
    poll_gamepad();
  }

  uint64_t next_event_us() override {
    if (inputs_.empty()) return kNever;
    const uint64_t due = release_due(inputs_.front());
    return due ? due : kNever;
  }

  // When a release may be applied: a key or button let go at once still
  // counts as held for a moment (as a script's "press" and "click" do), so a
  // program that polls held state once a frame sees it. 0: at once.
  uint64_t release_due(const Input& in) const {
    if (in.kind == Input::KeyUp) return down_at_[in.key->scan] + kShortestPressUs;
    if (in.kind == Input::Button && !in.down) return button_down_at_[in.button] + kShortestPressUs;
    return 0;
  }

  // One sleep a wait, rounded up to the browser's whole milliseconds: every
  // wake is a trip out of the program and back, dearer than the lateness.
  void wait_until(uint64_t t) override {
    const uint64_t now = now_us();
    if (t <= now) return;
    sleep_ms(unsigned(std::min<uint64_t>((t - now + 999) / 1000, 1u << 30)));
  }

  // As in the window: a wait passes the clock ticks and refreshes that
  // nothing needs, and the page's input ends it early.
  bool sleeps_until_needed() const override { return true; }
  bool input_wakes_waits() const override { return true; }
  void settle() override {
    if (frame_w_) watch_.settle();
  }
  bool refresh_wanted() const override {
    return frame_w_ && (dirty_ || watch_.may_change());
  }

  void refresh() override {
    if (!frame_w_) return;
    const bool shown = pointer_shown();
    if (shown != pointer_hidden_) {
      vpc_js_show_pointer(!shown);
      pointer_hidden_ = shown;
    }
    const bool changed = watch_.take_change();
    if (changed || dirty_) present();
  }

  void mode_changed(int mode) override {
    frame_w_ = mode == kModeText ? 0 : mode == kMode640x16 ? 640 : 320;
    dirty_ = true;
  }

  bool open_audio() override {
    if (!vpc_js_open_audio(kAudioRate)) return false;
    audio_ = true;
    return true;
  }

  void speaker(uint32_t divisor) override { speaker_.change(mixer(), now_us(), divisor); }

  void fill_audio(int16_t* out, size_t frames) { speaker_.fill(mixer(), out, frames, now_us()); }

  void push_input(const Input& in) {
    inputs_.push_back(in);
    vpc_js_wake();
  }

 private:
  Settings s_;
  double start_ms_ = 0, last_yield_ms_ = 0, last_pad_ms_ = -1e9;
  std::deque<Input> inputs_;
  uint64_t down_at_[128] = {};
  uint64_t button_down_at_[2] = {};
  SpeakerQueue speaker_;
  bool audio_ = false;
  int frame_w_ = 0;
  int shown_w_ = 0, shown_h_ = 0;
  int mouse_x_ = -1, mouse_y_ = -1;  // where the page's mouse last moved to
  bool dirty_ = true;
  DisplayWatch watch_;
  bool pointer_hidden_ = false;
  bool pad_seen_ = false;
  std::vector<uint32_t> rgba_;

  void sleep_ms(unsigned ms) {
    vpc_js_sleep(ms);
    last_yield_ms_ = emscripten_get_now();
  }

  void present() {
    IndexedFrame f;
    if (!indexed_frame(f)) return;
    shown_w_ = f.width;
    shown_h_ = f.height;
    rgba_.resize(size_t(f.width) * f.height);
    // One step: the palette and the pointer applied at native size; the page
    // scales the canvas with CSS.
    scale_indexed(f, rgba_.data(), f.width, Rect{0, 0, f.width, f.height});
    for (uint32_t& p : rgba_)  // 0xFFRRGGBB to the canvas's R, G, B, A bytes
      p = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
    vpc_js_present(reinterpret_cast<const uint8_t*>(rgba_.data()), f.width, f.height);
    dirty_ = false;
  }

  void apply(const Input& in) {
    switch (in.kind) {
      case Input::KeyDown: {
        key_held_only(in.key->scan, true);
        if (in.key->kind == KeyKind::Modifier) break;
        const Modifiers mods = held_modifiers();
        if (!in.ctrl && !in.alt && !mods.ctrl && !mods.alt) {
          if (in.ch) {
            push_keystroke({in.ch, in.key->scan});  // the character of the user's layout
            break;
          }
          if (in.key->kind == KeyKind::Char) break;  // a dead key makes no keystroke
        }
        key_held_only(in.key->scan, false);
        key_down(*in.key);  // the BIOS translation: Ctrl/Alt combinations, grey and function keys
        break;
      }
      case Input::KeyUp:
        key_up(*in.key);
        break;
      case Input::Text:
        push_keystroke({in.ch, 0});
        break;
      case Input::Move:
        mouse_moved(in.x, in.y);
        break;
      case Input::Button:
        if (in.moved) mouse_moved(in.x, in.y);
        mouse_button(in.button, in.down);
        break;
      case Input::Blur:
        release_all_keys();  // keys released elsewhere must not stay held
        mouse_button(0, false);
        mouse_button(1, false);
        break;
    }
  }

  void poll_gamepad() {
    // Reading the pads is a trip through the page; programs poll far more often than pads change.
    const double now = emscripten_get_now();
    if (now - last_pad_ms_ < kPadEveryMs) return;
    last_pad_ms_ = now;
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    EmscriptenGamepadEvent pad{};
    bool found = false;
    const int n = emscripten_get_num_gamepads();
    for (int i = 0; i < n && !found; ++i)
      found = emscripten_get_gamepad_status(i, &pad) == EMSCRIPTEN_RESULT_SUCCESS && pad.connected;
    if (found != pad_seen_) {
      set_joy_present(found);
      pad_seen_ = found;
    }
    if (!found) return;
    auto pressed = [&](int b) { return b < pad.numButtons && pad.digitalButton[b]; };
    auto axis = [&](int a) {
      const double v = a < pad.numAxes ? pad.axis[a] : 0.0;
      return std::clamp(int((v + 1.0) * 127.5), 0, 255);
    };
    // The standard mapping: buttons 0-3 the face buttons, 12-15 the D-pad.
    int x = axis(0), y = axis(1);
    if (pressed(14)) x = 0;
    if (pressed(15)) x = 255;
    if (pressed(12)) y = 0;
    if (pressed(13)) y = 255;
    set_joy_axis(0, x);
    set_joy_axis(1, y);
    set_joy_button(0, pressed(0) || pressed(2));
    set_joy_button(1, pressed(1) || pressed(3));
  }

  static EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* e, void*) {
    WebBackend* self = g_web;
    if (!self) return false;
    const KeyDef* key = key_of_code(e->code);
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    if (down && key && key->scan == 28 && e->altKey && !e->ctrlKey) {
      // Alt+Enter: full screen, as in the window; the toggle must happen
      // inside the key's own event to be allowed.
      if (!e->repeat) vpc_js_toggle_fullscreen();
      return true;
    }
    if (!key) {
      // A character from a key the PC has no place for (a layout's extra key).
      if (!down || e->ctrlKey || e->altKey) return false;
      std::string_view k(e->key);
      size_t pos = 0;
      const uint8_t c = k.empty() ? 0 : next_cp437(k, &pos);
      if (!c || pos != k.size()) return false;
      Input in{Input::Text};
      in.ch = c;
      self->push_input(in);
      return true;
    }
    Input in{down ? Input::KeyDown : Input::KeyUp};
    in.key = key;
    in.ctrl = e->ctrlKey;
    in.alt = e->altKey;
    in.repeat = e->repeat;
    if (down && (key->kind == KeyKind::Char || key->kind == KeyKind::Keypad)) {
      std::string_view k(e->key);
      size_t pos = 0;
      const uint8_t c = k.empty() ? 0 : next_cp437(k, &pos);
      if (c && pos == k.size()) in.ch = c;  // one character, not a name like "Home"
    }
    self->push_input(in);
    return true;  // the page must not scroll, search or open menus with the game's keys
  }

  static EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* e, void*) {
    WebBackend* self = g_web;
    if (!self || !self->shown_w_) return false;
    double cw = 0, ch = 0;
    emscripten_get_element_css_size("#canvas", &cw, &ch);
    if (cw <= 0 || ch <= 0) return false;
    Input in{type == EMSCRIPTEN_EVENT_MOUSEMOVE ? Input::Move : Input::Button};
    // mouseup is watched on the window (a release outside the canvas counts), so
    // its position is taken relative to the canvas the same way.
    double left = 0, top = 0;
    if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
      left = EM_ASM_DOUBLE({ return Module.canvas.getBoundingClientRect().left; });
      top = EM_ASM_DOUBLE({ return Module.canvas.getBoundingClientRect().top; });
      in.x = int((e->clientX - left) * self->shown_w_ / cw);
      in.y = int((e->clientY - top) * self->shown_h_ / ch);
    } else {
      in.x = int(e->targetX * self->shown_w_ / cw);
      in.y = int(e->targetY * self->shown_h_ / ch);
    }
    in.x = std::clamp(in.x, 0, self->shown_w_ - 1);
    in.y = std::clamp(in.y, 0, self->shown_h_ - 1);
    // The browser also reports the mouse after the page changed under a mouse
    // that did not move; only a real movement takes over from a pointer the
    // program placed.
    in.moved = in.x != self->mouse_x_ || in.y != self->mouse_y_;
    if (in.kind == Input::Move && !in.moved) return true;
    self->mouse_x_ = in.x;
    self->mouse_y_ = in.y;
    if (in.kind == Input::Button) {
      if (e->button != 0 && e->button != 2) return false;
      in.button = e->button == 0 ? 0 : 1;
      in.down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    }
    self->push_input(in);
    return type != EMSCRIPTEN_EVENT_MOUSEUP;
  }

  static EM_BOOL on_blur(int, const EmscriptenFocusEvent*, void*) {
    if (g_web) g_web->push_input(Input{Input::Blur});
    return false;
  }

  static EM_BOOL on_visibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (e->hidden && g_web) g_web->push_input(Input{Input::Blur});
    return false;
  }
};

}  // namespace

std::unique_ptr<Backend> make_web_backend(const Settings& s) {
  auto b = std::make_unique<WebBackend>(s);
  b->setup();
  return b;
}

}  // namespace vpc::detail

// Called by the page: Web Audio's pull of the next samples, and the on-screen
// touch keys (scan codes), both queued or rendered without running the program.
extern "C" EMSCRIPTEN_KEEPALIVE void vpc_web_audio_fill(int16_t* out, int frames) {
  using namespace vpc::detail;
  if (g_web && frames > 0)
    g_web->fill_audio(out, size_t(frames));
  else if (frames > 0)
    std::memset(out, 0, size_t(frames) * 2);
}

extern "C" EMSCRIPTEN_KEEPALIVE void vpc_web_key(int scan, int down) {
  using namespace vpc::detail;
  const KeyDef* key = key_by_scan(uint8_t(scan), KeyKind::Grey);
  if (!g_web || !key) return;
  Input in{down ? Input::KeyDown : Input::KeyUp};
  in.key = key;
  g_web->push_input(in);
}
