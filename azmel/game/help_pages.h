#pragma once
#include <span>

namespace azmel {

// A fixed text of the help screens and where it is drawn.
struct HelpText {
  int x, y;
  const char* text;
};
// The black lines of instruction page 1..4.
std::span<const HelpText> instructionPageLines(int page);
// Page 1's red title line: the subtitle, then the maker's credit.
inline constexpr HelpText kInstructionSubtitle = {5, 25, "\"A Trivia Game\""};
inline constexpr HelpText kInstructionCredit = {245, 25, "Azmel Workshop"};
// The keyboard-usage page: its headings, its body lines and its prompt.
inline constexpr HelpText kKeyboardUsageHeading = {325, 110, "Keyboard Usage"};
inline constexpr HelpText kKeyboardUsageProgram = {320, 70, "All About Azmel"};
std::span<const HelpText> keyboardUsageLines();
inline constexpr HelpText kKeyboardUsagePrompt = {320, 430, "Press a mouse buttom to continue ..."};
inline constexpr HelpText kContinuePrompt = {320, 460,
                                             "Click mouse or hit any key to continue ..."};

// The four instruction pages inside the panel viewport; returns on Done.
void showHelpPages();
// Shown once at start-up when no mouse driver answers.
void showKeyboardUsage();
// "Click mouse or hit any key to continue ..." and the wait for it.
void waitForContinue();

}  // namespace azmel
