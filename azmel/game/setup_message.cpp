#include "setup_message.h"

#include <string>

#include "bgi/graphics.h"
#include "game_state.h"

namespace azmel {

void setSetupMessage(const char* text) {
  screens.setupMessage = text ? text : "";
}

bool clearSetupMessage() {
  const bool shown = !screens.setupMessage.empty();
  screens.setupMessage.clear();
  return shown;
}

void drawSetupMessage() {
  if (screens.setupMessage.empty()) return;
  // Between the OK and Disk buttons, over the award table's line until the next action.
  bgi::set_fill_style(bgi::kSolidFill, bgi::kLightCyan);
  bgi::bar(250, 218, 366, 250);
  bgi::set_color(bgi::kRed);
  bgi::set_text_style(bgi::kSmallFont, bgi::kHorizDir, 4);
  bgi::set_user_char_size(1, 1, 1, 1);
  bgi::set_text_justify(bgi::kCenterText, bgi::kTopText);
  bgi::out_text_xy(308, 228, screens.setupMessage.c_str());
  bgi::set_text_justify(bgi::kLeftText, bgi::kTopText);
}

}  // namespace azmel
