#pragma once

// The setup screen's message line, under the buttons' rule: what the last
// action did where nothing else shows it ("Settings saved").

namespace azmel {

// Shown from the next drawing of the screen until the next action.
void setSetupMessage(const char* text);
void clearSetupMessage();
// Draws the message, if any, into the panel.
void drawSetupMessage();

}  // namespace azmel
