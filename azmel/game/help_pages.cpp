// The instruction pages, the keyboard-usage page and the continue prompt.
#include "help_pages.h"

#include <bgi/graphics.h>
#include <vpc/clock.h>

#include <string>

#include "buttons.h"
#include "game_state.h"
#include "input_source.h"
#include "pointer.h"

namespace azmel {

namespace {

// Sets where the pages wrap and the total in the caption. The digits '1' to '4' are spelled out in
// pageKey and showHelpPages, so a new page needs changes there too.
constexpr int kPageCount = 4;

// Positions are inside the panel viewport, 15 pixels from line to line. This page starts at y =
// 55, lower than the others' 40, because drawPageTitle uses the space above it.
const HelpText kPage1[] = {
    {10, 55, "   The aim of the game is simple.  You"},
    {10, 70, "must move your token around the board and"},
    {10, 85, "collect five pieces to fill your token.  "},
    {10, 100, "You are awarded a colored piece every time"},
    {10, 115, "you correctly answer a question of a"},
    {10, 130, "particular category."},
    {10, 145, "   Player 1 begins the game and continues"},
    {10, 160, "as long as questions are answered correctly."},
    {10, 175, "An incorrect answer causes play to pass"},
    {10, 190, "to the next player."},
};

const HelpText kPage2[] = {
    {5, 40, "  The current player is shown in yellow"},
    {10, 55, "above their token.  To begin your turn"},
    {10, 70, "either click on Roll or press R on the"},
    {10, 85, "keyboard."},
    {10, 100, "  The die will roll and display the number"},
    {10, 115, "of spaces to move.  Your token will move "},
    {10, 130, "that number of spaces and a question from "},
    {10, 145, "that category will appear."},
    {10, 160, "  Select the answer you believe is correct"},
    {10, 175, "by clicking the box or typing the letter on"},
    {10, 190, "the keyboard.  You will then be informed if"},
    {10, 205, "you chose wisely."},
};

const HelpText kPage3[] = {
    {5, 40, "  You may change the options by choosing"},
    {10, 55, "SetUp.  This allows you to change each"},
    {10, 70, "category individually bu clicking on its"},
    {10, 85, "color box, change all categories using the"},
    {10, 100, "All box or let the computer choose the"},
    {10, 115, "categories by clicking the ? box.  You"},
    {10, 130, "may also select the type of question,"},
    {10, 145, "either True and False (easy) or Multiple"},
    {10, 160, "Choice (harder); toggle the sound on or"},
    {10, 175, "off; and select the number of players."},
    {10, 190, "Making changes automatically starts a"},
    {10, 205, "new game."},
};

const HelpText kPage4[] = {
    {10, 40, "  If you have any comments on this game"},
    {10, 55, "please contact the author at the address"},
    {10, 70, "below - any letters are answered.  If you"},
    {10, 85, "are interested in adding new categories"},
    {10, 100, "please write for the newest list."},
    {10, 115, ""},
    {10, 130, "    The Azmel Workshop"},
    {10, 145, "    Post Box 100"},
    {10, 160, "    Example Town"},
    {10, 175, "    Nowhere Province"},
    {10, 190, ""},
};

// Unlike the instruction pages, y is the middle of a line here, not its top, since
// showKeyboardUsage centres text vertically. x = 150 lies 10 pixels inside the white box.
const HelpText kKeyboardUsage[] = {
    {150, 140, "   No mouse was detected on your system"},
    {150, 155, "so you must use the keyboard to emulate "},
    {150, 170, "a mouse.   Please make sure your \"Num Lock\""},
    {150, 185, "key is turned off. "},
    {150, 200, "   To move the cursor you will use the "},
    {150, 215, "arrow keys, normally on the numeric pad"},
    {150, 230, "of your keyboard.  Movement is as follows:"},
    {150, 255, "   4 (<-) moves the mouse left"},
    {150, 270, "   6 (->) moves the mouse right"},
    {150, 285, "   8 (up arrow) moves the mouse up"},
    {150, 300, "   2 (down arrow) moves the mouse down"},
    {150, 315, "   1,7,9,3 move the mouse diagonally"},
    {150, 335, "   0 (Ins key) is the left button"},
    {150, 350, "   . (Del key) is the right button"},
    {150, 370, "   - decreases mouse movement"},
    {150, 385, "   + increases mouse movement"},
};

// Entry 0 is page 1. The spans refer to the arrays above without copying them.
const std::span<const HelpText> kPages[kPageCount] = {kPage1, kPage2, kPage3, kPage4};

void drawText(const HelpText& t) {
  bgi::out_text_xy(t.x, t.y, t.text);
}

std::string counterCaption() {
  return std::to_string(screens.helpPage) + " of " + std::to_string(kPageCount);
}

// Has to run before anything else of the page is drawn, since it clears the viewport and paints it
// white. The fill stays one pixel inside the rectangle, so the yellow border remains visible.
void drawFrame() {
  bgi::clear_viewport();
  bgi::set_color(bgi::kYellow);
  bgi::rectangle(1, 1, 454, 255);
  bgi::set_fill_style(bgi::kSolidFill, bgi::kWhite);
  bgi::bar(2, 2, 453, 254);
  bgi::set_text_justify(bgi::kLeftText, bgi::kTopText);
}

// The fourth button shows the page counter, so screens.helpPage must already hold the new page
// when this runs.
void drawHeader() {
  drawSmallButton(10, 5, "Prev", true);
  drawSmallButton(200, 5, "Done", true);
  drawSmallButton(380, 5, "Next", true);
  drawSmallButton(380, 228, counterCaption().c_str(), true);
}

// Leaves the colour red, the text size at 5 and the justification centred, so whatever draws next
// has to set its own.
void drawPageTitle() {
  // Page 1 opens with the title line, drawn twice one pixel apart.
  bgi::set_color(bgi::kRed);
  bgi::set_text_style(bgi::kSmallFont, bgi::kHorizDir, 7);
  bgi::set_text_justify(bgi::kLeftText, bgi::kTopText);
  for (int dy : {0, 1}) {
    bgi::out_text_xy(kInstructionSubtitle.x, kInstructionSubtitle.y + dy,
                     kInstructionSubtitle.text);
    bgi::out_text_xy(kInstructionCredit.x, kInstructionCredit.y + dy, kInstructionCredit.text);
  }
  bgi::circle(230, 40, 11);
  bgi::set_text_justify(bgi::kCenterText, bgi::kCenterText);
  bgi::set_text_style(bgi::kSmallFont, bgi::kHorizDir, 5);
  bgi::out_text_xy(230, 37, "c");  // the small letter sits low in its box
}

// The title goes first because it changes the colour, style and justification; the settings made
// after it are the ones the body lines need.
void drawPage() {
  if (screens.helpPage == 1) drawPageTitle();
  bgi::set_color(bgi::kBlack);
  bgi::set_text_style(bgi::kSmallFont, bgi::kHorizDir, 6);
  bgi::set_text_justify(bgi::kLeftText, bgi::kTopText);
  for (const HelpText& l : instructionPageLines(screens.helpPage)) drawText(l);
}

// These keys end the wait in showHelpPages wherever the pointer is. A key added here needs its own
// branch there as well.
bool pageKey(int code) {
  switch (code) {
    case '1':
    case '2':
    case '3':
    case '4':
    case 'p':
    case 'P':
    case 'n':
    case 'N':
    case 'd':
    case 'D':
      return true;
    default:
      return false;
  }
}

// Tests Prev, Done and Next in screen coordinates, though drawHeader places them in the
// viewport's: Prev is drawn at x = 10 and hit at 100..145. Moving a button means changing both,
// along with the x ranges in showHelpPages.
bool onHeaderButton(int x, int y) {
  return PointerDevice::pointInRect(100, 145, 145, 160, x, y) ||
         PointerDevice::pointInRect(300, 145, 340, 160, x, y) ||
         PointerDevice::pointInRect(480, 145, 520, 160, x, y);
}

}  // namespace

// A page outside 1..4 gives an empty span, so a caller loops over nothing instead of indexing past
// the table.
std::span<const HelpText> instructionPageLines(int page) {
  return page >= 1 && page <= kPageCount ? kPages[page - 1] : std::span<const HelpText>();
}

std::span<const HelpText> keyboardUsageLines() {
  return kKeyboardUsage;
}

// Starts at page 1 whatever page was shown last. Each pass waits for one accepted input, hides the
// pointer while the button and the page are drawn, and either changes screens.helpPage or ends the
// loop.
void showHelpPages() {
  screens.helpPage = 1;
  drawFrame();
  drawHeader();
  drawPage();
  vpc::wait_ms(100);
  bool done = false;
  while (!done) {
    pointer->showPointer();
    int code = 0, x = 0, y = 0;
    // Any input with the pointer over a header button ends this wait. A click elsewhere is dropped
    // and the wait goes on.
    do {
      code = pointer->waitInput(leftButton);
      pointer->readPointerPosition(x, y);
    } while (!pageKey(code) && !onHeaderButton(x, y));
    pointer->hidePointer();
    if (code >= '1' && code <= '4') {
      // The counter is pressed with its old caption, since helpPage changes only afterwards. The
      // key '3' then gives '3' - '0' = page 3.
      pressSmallButton(380, 228, counterCaption().c_str(), true);
      screens.helpPage = code - '0';
    } else if ((x >= 480 && x <= 520) || code == 'n' || code == 'N') {
      pressSmallButton(380, 5, "Next", true);
      // The pages form a ring: Next on page 4 leads to 1, and Prev on page 1 leads to 4.
      screens.helpPage = screens.helpPage == kPageCount ? 1 : screens.helpPage + 1;
    } else if ((x >= 100 && x <= 145) || code == 'p' || code == 'P') {
      pressSmallButton(10, 5, "Prev", true);
      screens.helpPage = screens.helpPage == 1 ? kPageCount : screens.helpPage - 1;
    } else if ((x >= 300 && x <= 340) || code == 'd' || code == 'D') {
      pressSmallButton(200, 5, "Done", true);
      done = true;
    }
    if (!done) {
      drawFrame();
      drawPage();
      drawHeader();
      vpc::wait_ms(100);
    }
  }
}

void showKeyboardUsage() {
  bgi::set_fill_style(bgi::kSolidFill, bgi::kLightMagenta);
  // The magenta stays visible as a frame around the white box: 10 pixels at the sides and bottom,
  // 35 at the top, where the program's title stands at y = 70.
  bgi::bar(130, 60, 510, 460);
  bgi::set_fill_style(bgi::kSolidFill, bgi::kWhite);
  bgi::bar(140, 95, 500, 450);
  bgi::set_text_style(bgi::kSansSerifFont, bgi::kHorizDir, 4);
  bgi::set_text_justify(bgi::kCenterText, bgi::kCenterText);
  bgi::set_color(bgi::kRed);
  drawText(kKeyboardUsageHeading);
  drawText(kKeyboardUsageHeading);
  bgi::set_color(bgi::kBlack);
  drawText(kKeyboardUsageProgram);
  bgi::set_text_style(bgi::kSmallFont, bgi::kHorizDir, 5);
  bgi::set_text_justify(bgi::kLeftText, bgi::kCenterText);
  for (const HelpText& l : kKeyboardUsage) drawText(l);
  bgi::set_text_justify(bgi::kCenterText, bgi::kCenterText);
  bgi::set_color(bgi::kGreen);
  drawText(kKeyboardUsagePrompt);
  // Only a mouse button ends this wait, unlike waitForContinue, which also accepts a key.
  pointer->showPointer();
  while (!pointer->buttonPressed(eitherButton)) input().idle();
  pointer->hidePointer();
}

// Draws the prompt over whatever is on the screen and does not erase it afterwards. The red colour
// and the centred small text also stay set for the next drawing.
void waitForContinue() {
  bgi::set_color(bgi::kRed);
  bgi::set_text_style(bgi::kSmallFont, bgi::kHorizDir, 5);
  bgi::set_text_justify(bgi::kCenterText, bgi::kCenterText);
  drawText(kContinuePrompt);
  pointer->showPointer();
  // The key is only looked at, not taken: it reaches the next screen.
  while (!input().keyReady() && !pointer->buttonPressed(eitherButton)) input().idle();
  pointer->hidePointer();
}

}  // namespace azmel
