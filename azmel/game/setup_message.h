#pragma once

// The setup screen's message line, under the buttons' rule between OK and
// Disk: what the last action did where nothing else shows it ("Settings saved").

namespace azmel {

// Shown from the next drawing of the screen until the next action.
void setSetupMessage(const char* text);
// True when a message was shown: the screen is then drawn in full again.
bool clearSetupMessage();
// Draws the message, if any, into the panel.
void drawSetupMessage();

}  // namespace azmel
