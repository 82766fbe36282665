/*
 * Turns SDL's keyboard, mouse and controller events into the PC's key states, keystrokes, mouse
 * and pad input. A typed character takes two events: the key press leaves its scan code in
 * pending_scan_, and the text event that follows supplies the character and pushes the keystroke.
 * A press that is used up otherwise sets swallow_text_, so that its text event types nothing. Both
 * are reset at the next key press.
 */
#include "sdl_input.h"

#include <string_view>

#include "desktop_state.h"
#include "joystick_state.h"
#include "keyboard_state.h"
#include "mouse_state.h"
#include "pad_state.h"
#include "sdl_keys.h"
#include "sdl_video.h"
#include "vpc/cp437.h"

namespace vpc::detail {

void SdlInput::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
      key_pressed(e.key);
      break;
    case SDL_KEYUP:
      // Releases skip the hotkey and pause tests of key_pressed(), so a key held before a pause is
      // still let go during it.
      if (const KeyDef* key = pc_key(e.key.keysym.scancode)) key_held_only(key->scan, false);
      break;
    case SDL_TEXTINPUT:
      text_typed(e.text.text);
      break;
    case SDL_MOUSEMOTION:
      pointer_to_mode(e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // The pointer moves first, so the button acts at the place of the click.
      pointer_to_mode(e.button.x, e.button.y);
      // Only the press is dropped; a release still passes, so no button stays held.
      if (e.type == SDL_MOUSEBUTTONDOWN && key_taken_by_pause()) break;
      if (e.button.button == SDL_BUTTON_LEFT) mouse_button(0, e.type == SDL_MOUSEBUTTONDOWN);
      if (e.button.button == SDL_BUTTON_RIGHT) mouse_button(1, e.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      if (!controller_) open_controller();
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      // Only one controller is in use, so the removal of another one is ignored.
      if (controller_ &&
          SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) == e.cdevice.which) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
        pad_plugged(false);
        // Falls back to another controller still plugged in, and reports it if one opens.
        open_controller();
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.axis < kPadAxes) pad_axis_changed(PadAxis(e.caxis.axis), e.caxis.value);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (e.cbutton.button < kPadButtons)
        pad_button_changed(PadButton(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    default:
      break;
  }
}

void SdlInput::focus_lost() {
  release_all_keys();
  mouse_button(0, false);
  mouse_button(1, false);
}

void SdlInput::close() {
  if (!controller_) return;
  SDL_GameControllerClose(controller_);
  controller_ = nullptr;
}

// The keyboard.

Modifiers SdlInput::sdl_modifiers() const {
  SDL_Keymod m = SDL_GetModState();
  // Right Alt stays out: it is AltGr, which types characters.
  return {(m & KMOD_SHIFT) != 0, (m & KMOD_CTRL) != 0, (m & KMOD_LALT) != 0};
}

void SdlInput::key_pressed(const SDL_KeyboardEvent& k) {
  // The order of the tests below matters: fullscreen, pause and screenshot keys come first, then
  // volume, then a running pause, and only a key that none of them takes reaches the held state
  // and the keystrokes.
  pending_scan_ = 0;
  swallow_text_ = false;
  // An Alt held since before the program stopped capturing the keys (fire
  // held into the name entry) does not make Alt+Enter.
  if (k.keysym.sym == SDLK_RETURN && (k.keysym.mod & KMOD_ALT) &&
      hotkey_modifiers({false, false, true}).alt) {
    if (!k.repeat) video_.toggle_fullscreen();
    swallow_text_ = true;
    return;
  }
  if (k.keysym.scancode == SDL_SCANCODE_PAUSE || k.keysym.scancode == SDL_SCANCODE_F12) {
    if (!k.repeat) k.keysym.scancode == SDL_SCANCODE_PAUSE ? pause_key() : take_screenshot();
    swallow_text_ = true;
    return;
  }
  if (const KeyDef* key = pc_key(k.keysym.scancode); key && volume_key(key->scan)) {
    swallow_text_ = true;
    return;
  }
  // Returns before key_held_only(), so a key pressed to end the pause is not also seen as held.
  if (key_taken_by_pause()) {
    if (const KeyDef* key = pc_key(k.keysym.scancode)) key_ended_pause(key->scan);
    swallow_text_ = true;
    return;
  }
  const KeyDef* key = pc_key(k.keysym.scancode);
  if (!key) return;
  const SDL_Keycode sym = k.keysym.sym;
  // The scan code follows the key's position, the letter the user's layout; anything but a to z
  // counts as 0.
  key_letter(key->scan, sym >= SDLK_a && sym <= SDLK_z ? char(sym) : 0);
  key_held_only(key->scan, true);
  const bool num = (SDL_GetModState() & KMOD_NUM) != 0;
  set_num_lock(num);
  if (key->kind == KeyKind::Modifier) return;
  const Modifiers held = sdl_modifiers();
  const Modifiers mods = bios_modifiers(held);
  // With Ctrl or Alt held the window sends no character of its own.
  const bool text =
      (key->kind == KeyKind::Char || (key->kind == KeyKind::Keypad && num != mods.shift)) &&
      !held.ctrl && !held.alt;
  // On the keypad Shift reverses Num Lock: with one of the two on, the key types a character; with
  // both or neither, translate() handles it below.
  if (text) {
    pending_scan_ = key->scan;  // the character comes with the text event
    return;
  }
  if (auto ks = translate(*key, mods, num)) push_keystroke(*ks);
  swallow_text_ = true;
}

void SdlInput::text_typed(const char* utf8) {
  // Drops one text event, then lets text through again.
  if (swallow_text_) {
    swallow_text_ = false;
    return;
  }
  std::string_view s(utf8);
  size_t pos = 0;
  while (pos < s.size()) {
    uint8_t c = next_cp437(s, &pos);
    if (!c) continue;
    uint8_t scan = pending_scan_;
    // The pending scan code serves only the first character. Later ones, or text with no key press
    // behind it, look up the key that would type them; characters from 128 up get scan code 0.
    if (!scan) {
      bool shift;
      const KeyDef* k = c < 128 ? key_for_char(char(c), &shift) : nullptr;
      scan = k ? k->scan : 0;
    }
    push_keystroke({c, scan});
    pending_scan_ = 0;
  }
}

// The mouse.

void SdlInput::pointer_to_mode(int wx, int wy) {
  int fx, fy;
  // Before the first frame is presented there is no place to map to, and the mouse stays put.
  if (video_.to_frame(wx, wy, &fx, &fy)) mouse_moved(fx, fy);
}

// The game controller (vpc/pad.h), which also drives the game port.

void SdlInput::open_controller() {
  // A controller that fails to open leaves the pointer null, so the loop tries the next.
  for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i)
    if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
  pad_plugged(controller_ != nullptr);
}

}  // namespace vpc::detail
