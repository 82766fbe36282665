#include "setup_message.h"

#include <string>

#include "bgi/graphics.h"

namespace azmel {

namespace {
std::string message;
}  // namespace

void setSetupMessage(const char* text) {
  message = text ? text : "";
}

void clearSetupMessage() {
  if (message.empty()) return;
  message.clear();
  bgi::set_fill_style(bgi::kSolidFill, bgi::kLightCyan);
  bgi::bar(250, 218, 366, 250);
}

void drawSetupMessage() {
  if (message.empty()) return;
  // Between the OK and Disk buttons, in the panel's own colours.
  bgi::set_fill_style(bgi::kSolidFill, bgi::kLightCyan);
  bgi::bar(250, 218, 366, 250);
  bgi::set_color(bgi::kRed);
  bgi::set_text_style(bgi::kSmallFont, bgi::kHorizDir, 4);
  bgi::set_user_char_size(1, 1, 1, 1);
  bgi::set_text_justify(bgi::kCenterText, bgi::kTopText);
  bgi::out_text_xy(308, 228, message.c_str());
  bgi::set_text_justify(bgi::kLeftText, bgi::kTopText);
}

}  // namespace azmel
