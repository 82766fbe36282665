#pragma once

namespace azmel {

// The four instruction pages inside the panel viewport; returns on Done.
void showHelpPages();
// Shown once at start-up when no mouse driver answers.
void showKeyboardUsage();
// "Click mouse or hit any key to continue ..." and the wait for it.
void waitForContinue();

}  // namespace azmel
