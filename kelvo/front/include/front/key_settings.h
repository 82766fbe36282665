#pragma once
#include <desktopkit/user_settings.h>

// The player's own controls from settings.ini: left=, right=, up=, down= and
// fire= list keys by SDL's names, separated by commas ("fire=Left Alt,Z");
// pad.left= ... pad.fire= list controller buttons ("pad.fire=a,rightshoulder").
// A line with a name that is none keeps the default, with a line on stderr.

namespace kelvo {

void applyKeySettings(const desktopkit::KeyValueFile& file);

}  // namespace kelvo
