// The one-line editor and text on a bar.
#include "text_entry.h"

#include <bgi/graphics.h>

#include "input_source.h"
#include "speaker_sounds.h"

namespace azmel {

void drawTextOnBar(int x, int y, const char* text, int colour) {
  int pattern = 0, fillColour = 0;
  bgi::get_fill_style(&pattern, &fillColour);
  bgi::set_fill_style(bgi::kSolidFill, colour);
  bgi::bar(x, y, x + bgi::text_width(text), y + bgi::text_height(text));
  bgi::set_fill_style(pattern, fillColour);
  bgi::out_text_xy(x, y, text);
}

void drawTextOnBarHere(const char* text, int colour) {
  int x = bgi::get_x(), y = bgi::get_y();
  drawTextOnBar(x, y, text, colour);
  bgi::move_to(x + bgi::text_width(text), y);
}

namespace {

constexpr char kCursor[] = "_";
constexpr uint8_t kEnter = 13, kEsc = 27, kBackspace = 8;

// Draws text at the current position in another colour, leaving the position.
void drawInColour(const char* text, int colour) {
  int saved = bgi::get_color();
  bgi::set_color(colour);
  bgi::out_text_xy(bgi::get_x(), bgi::get_y(), text);
  bgi::set_color(saved);
}

// Whether a character and the cursor after it stay left of the edge: wide
// letters fill the window before the character limit is reached.
bool fits(uint8_t c, int right) {
  const char ch[2] = {static_cast<char>(c), 0};
  return bgi::get_x() + bgi::text_width(ch) + bgi::text_width(kCursor) <= right;
}

}  // namespace

void editLine(std::string& text, int x, int y, int background, int limit, int right) {
  text.clear();
  if (limit <= 0) return;
  bgi::move_to(x, y);
  drawTextOnBar(x, y, kCursor, background);
  for (;;) {
    vpc::Keystroke k = input().readKey();
    if (k.ascii == kEnter || k.ascii == kEsc) break;
    if (k.ascii == 0) continue;  // extended keys (arrows, function keys) are not text
    if (k.ascii == kBackspace) {
      if (!text.empty()) {
        char last[2] = {text.back(), 0};
        std::string erase = std::string(last) + kCursor;
        int back = bgi::text_width(last);
        bgi::move_to(bgi::get_x() - back, bgi::get_y());
        drawInColour(erase.c_str(), background);
        text.pop_back();
      }
    } else if (static_cast<int>(text.size()) < limit && fits(k.ascii, right)) {
      drawInColour(kCursor, background);
      char ch[2] = {static_cast<char>(k.ascii), 0};
      text += ch[0];
      drawTextOnBarHere(ch, background);
    } else {
      playTone(220, 200);
      speakerOff();
    }
    if (static_cast<int>(text.size()) < limit)
      drawTextOnBar(bgi::get_x(), bgi::get_y(), kCursor, background);
  }
  drawInColour(kCursor, background);
}

}  // namespace azmel
