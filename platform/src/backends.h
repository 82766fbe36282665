#pragma once
#include <memory>
#include <string>

#include "machine.h"
#include "settings.h"

namespace vpc::detail {
// Fails (message in *error) only on a bad script or capture file.
std::unique_ptr<Backend> make_headless_backend(const Settings& s, std::string* error);
// Fails when no window system is reachable.
// The window's title, class and icon come from the desktop layer (desktop_state.h);
// `title` is the title unless the program set one there.
std::unique_ptr<Backend> make_sdl_backend(const char* title, const Settings& s, std::string* error);
// The browser page (the web build has no other machine).
std::unique_ptr<Backend> make_web_backend(const Settings& s);
}  // namespace vpc::detail
