#pragma once
#include <string>

// Colour arguments: names, numbers and the FLASHING prefix.

namespace murvan {

// The colour number of a colour text; false when the text names no colour.
bool parse_colour(const std::string& text, int& colour);

// The colour pair after position `from` of the raw tail. False when a colour
// is undefined; the caller then ends through undefined_colour().
bool split_colour_pair(const std::string& tail, int from, int default_fg, int default_bg, int& fg,
                       int& bg);

// Prints "Undefined color." and rings the bell; the call then ends with 0.
void undefined_colour();

// The first quoted text of the raw tail, with the colour pair after it (white
// on black by default) made the current colour. False, after
// undefined_colour(), when a colour is undefined.
bool quoted_text_in_colour(const std::string& tail, std::string& text);

}  // namespace murvan
