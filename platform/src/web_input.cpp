#include "web_input.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string_view>
#include <utility>

#include "desktop_state.h"
#include "joystick_state.h"
#include "keyboard_state.h"
#include "machine.h"
#include "mouse_state.h"
#include "pad_state.h"
#include "vpc/cp437.h"

// The page's fullscreen switch (web/shell/vpc_bridge.js), and the end of the
// program's wait (web/shell/vpc_library.js).
EM_JS(void, vpc_js_toggle_fullscreen, (), { Module.vpcToggleFullscreen(); });
// Keys typed while one of the page's controls has the focus are that control's
// (Enter and Space press a button), not the program's.
EM_JS(int, vpc_js_control_focused, (), {
  var a = document.activeElement;
  return a && a !== Module.canvas && /^(BUTTON|A|INPUT|SELECT|TEXTAREA)$/.test(a.tagName) ? 1 : 0;
});
// A press on the canvas gives it the focus (the press itself is kept from the page).
EM_JS(void, vpc_js_focus_canvas, (), {
  if (document.activeElement !== Module.canvas) Module.canvas.focus({preventScroll: true});
});
extern "C" void vpc_js_wake();

namespace vpc::detail {

namespace {

constexpr uint64_t kShortestPressUs = 50'000;
constexpr uint64_t kPadEveryUs = 8'000;
constexpr uint64_t kPadLookUs = 250'000;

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

// The page's callbacks find the input through g_input: the one made before
// init is replaced by init's own.
WebInput* g_input = nullptr;

}  // namespace

WebInput::WebInput() {
  g_input = this;
  const char* win = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_keydown_callback(win, this, true, &WebInput::on_key);
  emscripten_set_keyup_callback(win, this, true, &WebInput::on_key);
  emscripten_set_mousedown_callback("#canvas", this, true, &WebInput::on_mouse);
  emscripten_set_mouseup_callback(win, this, true, &WebInput::on_mouse);
  emscripten_set_mousemove_callback("#canvas", this, true, &WebInput::on_mouse);
  emscripten_set_blur_callback(win, this, true, &WebInput::on_blur);
  emscripten_set_focus_callback(win, this, true, &WebInput::on_focus);
  emscripten_set_visibilitychange_callback(this, true, &WebInput::on_visibility);
}

WebInput::~WebInput() {
  if (g_input == this) g_input = nullptr;
}

void WebInput::push(const Input& in) {
  inputs_.push_back(in);
  vpc_js_wake();
}

bool WebInput::apply_due(uint64_t now) {
  bool any = false;
  while (!inputs_.empty()) {
    const Input& in = inputs_.front();
    if (now < release_due(in)) break;
    if (in.kind == Input::KeyDown) down_at_[in.key->scan] = now;
    if (in.kind == Input::Button && in.down) button_down_at_[in.button] = now;
    apply(in);
    inputs_.pop_front();
    any = true;
  }
  return poll_gamepad(now) || any;
}

uint64_t WebInput::next_due() const {
  const uint64_t due = inputs_.empty() ? 0 : release_due(inputs_.front());
  return std::min(due ? due : kNever, next_pad_poll());
}

// When a release may be applied: a key or button let go at once still
// counts as held for a moment (as a script's "press" and "click" do), so a
// program that polls held state once a frame sees it. 0: at once.
uint64_t WebInput::release_due(const Input& in) const {
  if (in.kind == Input::KeyUp) return down_at_[in.key->scan] + kShortestPressUs;
  if (in.kind == Input::Button && !in.down) return button_down_at_[in.button] + kShortestPressUs;
  return 0;
}

void WebInput::apply(const Input& in) {
  switch (in.kind) {
    case Input::KeyDown: {
      // A key pressed here says the page has the focus, whether or not the
      // browser told the window so (it may not, after a tab switch).
      if (!focused_) apply(Input{Input::Focus});
      if (key_taken_by_pause()) {
        key_ended_pause(in.key->scan);
        break;
      }
      if (in.ch) key_letter(in.key->scan, char(in.ch));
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
      if (key_taken_by_pause()) break;
      push_keystroke({in.ch, 0});
      break;
    case Input::Move:
      mouse_moved(in.x, in.y);
      break;
    case Input::Button:
      if (in.moved) mouse_moved(in.x, in.y);
      // A click ends a pause and goes no further, as in the window.
      if (in.down && key_taken_by_pause()) break;
      mouse_button(in.button, in.down);
      break;
    case Input::Blur:
      release_all_keys();  // keys released elsewhere must not stay held
      mouse_button(0, false);
      mouse_button(1, false);
      if (in.down) {  // the window's, not only the canvas's
        focused_ = false;
        focus_changed(false);
      }
      break;
    case Input::Focus:
      focused_ = true;
      focus_changed(true);
      break;
    case Input::Pause:
      if (!focused_) apply(Input{Input::Focus});
      pause_key();
      break;
  }
}

// The Gamepad API's standard mapping, by button index, as the controller layer
// names them; -1: the triggers (6 and 7), its trigger axes.
constexpr int kStandardButtons[] = {
    int(PadButton::A),         int(PadButton::B),          int(PadButton::X),
    int(PadButton::Y),         int(PadButton::LeftShoulder), int(PadButton::RightShoulder),
    -1,                        -1,                         int(PadButton::Back),
    int(PadButton::Start),     int(PadButton::LeftStick),  int(PadButton::RightStick),
    int(PadButton::DpadUp),    int(PadButton::DpadDown),   int(PadButton::DpadLeft),
    int(PadButton::DpadRight), int(PadButton::Guide),
};
static_assert(std::size(kStandardButtons) == 17);

// The page tells of no change on a pad: it is read at most every kPadEveryUs
// while one is there (programs poll far more often than pads change), and
// looked for every kPadLookUs while none is; the first time at once, so that
// a program that asks at its start finds a pad that is there.
uint64_t WebInput::next_pad_poll() const {
  if (!pad_polled_) return 0;
  return last_pad_us_ + (pad_seen_ ? kPadEveryUs : kPadLookUs);
}

bool WebInput::poll_gamepad(uint64_t now) {
  if (pad_polled_ && now < next_pad_poll()) return false;
  pad_polled_ = true;
  last_pad_us_ = now;
  if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return false;
  EmscriptenGamepadEvent pad{};
  bool found = false;
  const int n = emscripten_get_num_gamepads();
  for (int i = 0; i < n && !found; ++i)
    found = emscripten_get_gamepad_status(i, &pad) == EMSCRIPTEN_RESULT_SUCCESS && pad.connected;
  if (found != pad_seen_) {
    pad_plugged(found);  // a pad unplugged lets go of what it held
    pad_seen_ = found;
    pad_buttons_.fill(false);
    pad_axes_.fill(0);
  }
  if (!found) return false;
  bool changed = false;
  // The controller layer gets changes only, as from the window's events.
  for (int b = 0; b < int(std::size(kStandardButtons)); ++b) {
    const bool down = b < pad.numButtons && pad.digitalButton[b];
    if (kStandardButtons[b] < 0 || down == pad_buttons_[b]) continue;
    pad_buttons_[b] = down;
    pad_button_changed(PadButton(kStandardButtons[b]), down);
    changed = true;
  }
  auto set_axis = [&](PadAxis a, int value) {
    int& last = pad_axes_[size_t(a)];
    if (value == last) return;
    last = value;
    pad_axis_changed(a, value);
    changed = true;
  };
  auto stick = [&](int a) {
    const double v = a < pad.numAxes ? pad.axis[a] : 0.0;
    return std::clamp(int(std::lround(v * (v < 0 ? 32768 : 32767))), -32768, 32767);
  };
  set_axis(PadAxis::LeftX, stick(0));
  set_axis(PadAxis::LeftY, stick(1));
  set_axis(PadAxis::RightX, stick(2));
  set_axis(PadAxis::RightY, stick(3));
  auto trigger = [&](int b) {
    const double v = b < pad.numButtons ? pad.analogButton[b] : 0.0;
    return std::clamp(int(std::lround(v * 32767)), 0, 32767);
  };
  set_axis(PadAxis::LeftTrigger, trigger(6));
  set_axis(PadAxis::RightTrigger, trigger(7));
  return changed;
}

EM_BOOL WebInput::on_key(int type, const EmscriptenKeyboardEvent* e, void*) {
  WebInput* self = g_input;
  if (!self) return false;
  if (vpc_js_control_focused()) return false;
  const std::string_view code(e->code);
  const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
  if (code == "Pause") {
    if (down && !e->repeat) self->push(Input{Input::Pause});
    return true;
  }
  // The browser's own keys: Tab moves the focus on, F5 reloads, F11 is its
  // full screen, F12 its tools. The programs take none of them.
  if (code == "Tab" || code == "F5" || code == "F11" || code == "F12") return false;
  const KeyDef* key = key_of_code(code);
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
    self->push(in);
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
  self->push(in);
  // With Ctrl or Meta it is a browser's shortcut (reload, address bar, zoom,
  // close): the program sees the key, the browser does what it does with it.
  if (e->ctrlKey || e->metaKey) return false;
  return true;  // the page must not scroll, search or open menus with the game's keys
}

EM_BOOL WebInput::on_mouse(int type, const EmscriptenMouseEvent* e, void*) {
  WebInput* self = g_input;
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
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
      vpc_js_focus_canvas();
      if (!self->focused_) self->push(Input{Input::Focus});
    }
    in.button = e->button == 0 ? 0 : 1;
    in.down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
  }
  self->push(in);
  return type != EMSCRIPTEN_EVENT_MOUSEUP;
}

// The focus moving among the page's own elements (Tab to a button) is no
// focus lost: only the window's own blur and focus pause and resume.
static bool is_window(const EmscriptenFocusEvent* e) {
  return std::string_view(e->nodeName) == "#window";
}

EM_BOOL WebInput::on_blur(int, const EmscriptenFocusEvent* e, void*) {
  if (!g_input) return false;
  Input in{Input::Blur};
  in.down = is_window(e);
  g_input->push(in);
  return false;
}

EM_BOOL WebInput::on_focus(int, const EmscriptenFocusEvent* e, void*) {
  if (g_input && is_window(e)) g_input->push(Input{Input::Focus});
  return false;
}

EM_BOOL WebInput::on_visibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  if (!e->hidden || !g_input) return false;
  Input in{Input::Blur};
  in.down = true;
  g_input->push(in);
  return false;
}

void WebInput::touch_key(int scan, bool down) {
  const KeyDef* key = key_by_scan(uint8_t(scan), KeyKind::Grey);
  if (!key) return;
  Input in{down ? Input::KeyDown : Input::KeyUp};
  in.key = key;
  if (down && key->kind == KeyKind::Char) in.ch = uint8_t(key->normal);  // P types "p"
  push(in);
}

void WebInput::typed(char32_t cp) {
  const int c = cp437_from_code_point(cp);
  if (c <= 0) return;
  Input in{Input::Text};
  in.ch = uint8_t(c);
  push(in);
}

}  // namespace vpc::detail

// Called by the page: the on-screen touch keys, queued without running the program.
extern "C" EMSCRIPTEN_KEEPALIVE void vpc_web_key(int scan, int down) {
  using namespace vpc::detail;
  if (g_input) g_input->touch_key(scan, down != 0);
}

// Called by the page: a character typed on the system keyboard of a phone
// (a Unicode code point), which gives no key positions.
extern "C" EMSCRIPTEN_KEEPALIVE void vpc_web_text(int code_point) {
  using namespace vpc::detail;
  if (g_input && code_point > 0) g_input->typed(char32_t(code_point));
}
