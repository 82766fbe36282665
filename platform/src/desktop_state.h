#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "scaling.h"
#include "vpc/desktop.h"

// What the backends tell the desktop layer and ask it.

namespace vpc::detail {

struct AppState {
  std::string id = "vpc";
  std::string title = "vpc";
  std::string window_class;  // empty: the id
  std::vector<unsigned char> icon_png;
  bool hide_desktop_pointer = false;
  WindowOptions window;
};
const AppState& app();
// init: the name it was given is the title unless set_app named one.
void app_default_name(const char* name);

// The player toggled full screen (Alt+Enter).
void fullscreen_changed(bool on);

// The window's focus changed (also minimised / restored).
void focus_changed(bool focused);
// The Pause key went down.
void pause_key();
// A key or mouse button went down: true when the pause takes it (it then goes
// no further).
bool key_taken_by_pause();
// F3 or F4 (by scan code) went down: true when the volume keys took it.
bool volume_key(uint8_t scan);
bool volume_keys_on();
// The core's hook: holds the program while it is paused.
void hold_while_paused();
// Whether the program allows pausing now (the controller's Start pauses then).
bool pause_allowed();

// Overlays (the pause mark, notices) over a frame of fw x fh pixels drawn
// into `r` of a 32-bit XRGB surface; `version` changes whenever what the
// overlays show changes, so that an unchanged frame is presented again.
bool overlays_shown();
uint64_t overlay_version();
void draw_overlays(uint32_t* pixels, int stride, const Rect& r, int fw, int fh);
// What an overlay shows changed (the controller's letter chooser).
void overlays_changed();

// vpc::set_screenshot_as_shown's choice.
bool screenshot_as_shown();
// F12: writes the displayed frame to the pictures folder; the backend shows
// the result in its title.
void take_screenshot();
// The title as it stands now (a screenshot's message for two seconds).
std::string current_title();
uint64_t title_version();

// The folder screenshots go to: $XDG_PICTURES_DIR, the user-dirs file's
// entry, or ~/Pictures.
std::string pictures_folder();

// Decodes a PNG file's bytes into 32-bit ARGB pixels; false when it is none.
bool decode_png(const std::vector<unsigned char>& bytes, int* w, int* h,
                std::vector<uint32_t>* argb);

}  // namespace vpc::detail
