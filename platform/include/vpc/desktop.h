#pragma once
#include <cstddef>

// The program as a desktop program: its name and icon for the window system,
// the window's size, pausing when the player looks away, and the platform's
// own small notices drawn over the frame (never into video memory).
//
// Keys the platform keeps for itself in a window: Alt+Enter (full screen),
// F12 (a screenshot into the user's pictures folder, named in the title for
// two seconds) and Pause (while the program allows pausing).
// Headless, the script's "key F12" and "key Pause" stand for them, and
// "focus lost" / "focus gained" for the window's focus.

namespace vpc {

struct AppInfo {
  const char* id = nullptr;     // "kelvo": the window's class and the screenshots' prefix
  const char* title = nullptr;  // the window's title
  // The window's class (its desktop entry's StartupWMClass); default: id.
  const char* window_class = nullptr;
  // The window's icon as a PNG file's bytes (a square picture), or none.
  const unsigned char* icon_png = nullptr;
  std::size_t icon_png_size = 0;
  // The program draws its own pointer or uses none: the desktop's is hidden.
  bool hide_desktop_pointer = false;
};
// Before init.
void set_app(const AppInfo& app);

struct WindowOptions {
  bool fullscreen = false;
  int scale = 0;  // whole steps of the frame's size; 0: the largest that fits the desktop
};
// Before init; the window opens with them at the first graphics mode.
void set_window_options(const WindowOptions& options);
// F12 writes the frame as the window shows it, at 4:3 (headless, and before a
// window shows one: 1280 x 960), instead of at its native size.
void set_screenshot_as_shown(bool on);

// Whether the window is full screen now (the player may have pressed Alt+Enter).
bool window_fullscreen();

// While allowed (a game in play), losing the focus, minimising and the Pause
// key pause the program: its waits and polls hold inside the platform, its
// user ticks stop, sound is muted and "PAUSED" is drawn over the frame. A key
// or mouse button pressed while the window has the focus (or Pause again)
// resumes; that press goes no further.
void set_pause_allowed(bool allowed);
bool paused();

// While on (a game in play) and not paused, the window takes the whole
// keyboard whenever it has the focus, so that the desktop's own combinations
// (Alt+Space, Alt+Esc, Alt+Tab) reach the program. Off by default.
void set_keyboard_grab(bool on);

// Whether the window has the keyboard focus (headless: as the script says).
// Sound is muted whenever it has not.
bool window_focused();

// A short notice ("Sound on") drawn over the frame for about a second.
void show_notice(const char* text);

// The loudness of everything the program sounds (samples, speaker, stream),
// 0 (silence; the device still plays) to 100 (as made, the default).
void set_volume(int percent);
int volume();
// While on, F3 and F4 lower and raise the loudness by 10 with a notice
// ("Volume 70"); the program never sees those keys. Headless: "key F3", "key F4".
void set_volume_keys(bool on);

}  // namespace vpc
