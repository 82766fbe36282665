#pragma once
#include <SDL.h>

#include <cstdint>

#include "key_table.h"
#include "vpc/joystick.h"

// The window's keyboard, mouse and game controller as the PC's keyboard,
// mouse and game port.

namespace vpc::detail {

class SdlVideo;

class SdlInput {
 public:
  // The mouse is placed through the window's frame; Alt+Enter toggles its full screen.
  explicit SdlInput(SdlVideo& video) : video_(video) {}
  ~SdlInput() { close(); }
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // An event of the keyboard, the mouse or a controller; other events are left alone.
  void handle(const SDL_Event& e);
  // The window's events so far are handled: a key whose text never came (a
  // dead key) makes no keystroke.
  void events_done() { pending_scan_ = 0; }
  // Keys and buttons released elsewhere must not stay held.
  void focus_lost();
  void close();
  // Opens the first game controller plugged in, if any.
  void open_controller();

 private:
  void key_pressed(const SDL_KeyboardEvent& k);
  void text_typed(const char* utf8);
  Modifiers sdl_modifiers() const;
  void pointer_to_mode(int wx, int wy);

  SdlVideo& video_;
  uint8_t pending_scan_ = 0;
  bool swallow_text_ = false;
  SDL_GameController* controller_ = nullptr;
};

}  // namespace vpc::detail
