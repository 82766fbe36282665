/*
 * Shows the help pages and the options page, each drawn whole and then polled in a loop until
 * Space is down. Help text sits in one flat table tagged by page; drawing a page clears the
 * screen, puts up the picture if the page has one, then draws the matching rows. The current help
 * page is kept in the session, while the options page changes the shared settings and saves them
 * after each key it handles. Key state is polled, not events, so the waits limit how fast a held
 * key repeats.
 */
#include "front/help_pages.h"

#include <gfxkit/gfx.h>
#include <vpc/keyboard.h>
#include <vpc/lifecycle.h>

#include <cstdint>

#include "engine/data_files.h"
#include "engine/ship.h"
#include "front/end_screens.h"
#include "front/sound_effects.h"
#include "front/startup.h"
#include "front/text.h"
#include "front/user_settings.h"

namespace kelvo {

namespace {

// page counts from zero while the text shown counts from one: the rows tagged 2 carry the title
// "Page 3/6".
struct PageLine {
  int page;  // 0 to 5
  HelpLine line;
};

// The page number lines and every body line, page by page.
const PageLine kHelpLines[] = {
    {0, {130, 10, 1, "Page 1/6"}},
    {0, {20, 60, 1, "KELVO"}},
    {0, {20, 80, 1, "- Page 2    The story"}},
    {0, {20, 90, 1, "- Page 3    Controls"}},
    {0, {20, 100, 1, "- Page 5    Special objects"}},
    {0, {20, 110, 1, "- Page 6    Contact information"}},

    {1, {130, 10, 1, "Page 2/6"}},
    {1, {20, 60, 1, "The Story:"}},
    {1, {20, 80, 1, "The year is 2027, earth has been invaded by a"}},
    {1, {20, 90, 1, "strange alien race named the xchrymps. All the"}},
    {1, {20, 100, 1, "earth forces have been brutally slaughtered by"}},
    {1, {20, 110, 1, "them. There is only one pilot left - kelvo."}},
    {1, {20, 120, 1, "He quickly decides to run away from earth to"}},
    {1, {20, 130, 1, "find a more peaceful planet. But he must escape"}},
    {1, {20, 140, 1, "from the evil xchrymps first. Will Kelvo survive"}},
    {1, {20, 150, 1, "all the dangers that await him ?"}},

    {2, {130, 10, 1, "Page 3/6"}},
    {2, {20, 60, 13, "[Keyboard]"}},
    {2, {20, 80, 1, "UP:       Moves North"}},
    {2, {20, 90, 1, "RIGHT:    Moves East"}},
    {2, {20, 100, 1, "DOWN:     Moves South"}},
    {2, {20, 110, 1, "LEFT:     Moves West"}},
    {2, {20, 120, 1, "ALT:      Fire bullet"}},
    {2, {20, 130, 1, "F2:       Turn sound on/off"}},
    {2, {20, 140, 1, "ESC:      Quit"}},

    {3, {130, 10, 1, "Page 4/6"}},
    {3, {20, 60, 13, "[Joystick]"}},
    {3, {20, 80, 1, "UP:       Moves North"}},
    {3, {20, 90, 1, "RIGHT:    Moves East"}},
    {3, {20, 100, 1, "DOWN:     Moves South"}},
    {3, {20, 110, 1, "LEFT:     Moves West"}},
    {3, {20, 120, 1, "Button 1: Fire bullet"}},
    {3, {20, 130, 1, "F2:       Turn sound on/off"}},
    {3, {20, 140, 1, "ESC:      Quit"}},

    {4, {130, 10, 1, "Page 5/6"}},
    {4, {80, 85, 1, "An extra life."}},
    {4, {80, 115, 1, "500 extra points."}},
    {4, {80, 145, 1, "Invincible for a short period."}},

    // The maker's contact lines: a studio of the game's own, not a real one.
    {5, {130, 10, 1, "Page 6/6"}},
    {5, {20, 80, 13, "Snail Mail:"}},
    {5, {20, 90, 1, "Quillmoor Soft"}},
    {5, {20, 100, 1, "12 Lantern Row"}},
    {5, {20, 110, 1, "4471 Brackenfold"}},
    {5, {20, 120, 1, "Eldermark"}},
    {5, {20, 140, 13, "Email:"}},
    {5, {20, 150, 1, "kelvo@quillmoor.example"}},
};

// Must follow the table if pages are reordered: index 4 holds the rows titled "Page 5/6".
constexpr int kObjectsPage = 4;

// The bonus-object picture is shown at the origin of the upper page.
void showObjectsPicture() {
  gfx_set_colour(0);
  gfx_fill_rect(0, 351, 0, 479);
  viewUpperPageAtOrigin();
  showPicture("obj.pcx", 0);
}

void drawOptionsPage() {
  clearScreen();
  drawOptions();
  gfx_set_colour(255);
  drawText("PRESS SPACE TO EXIT", screenX(40), screenY(180));
}

}  // namespace

// Rows come out in table order, then the exit line. An index with no rows yields the exit line
// alone.
std::vector<HelpLine> helpPageLines(int index) {
  std::vector<HelpLine> lines;
  for (const PageLine& l : kHelpLines) {
    if (l.page == index) lines.push_back(l.line);
  }
  lines.push_back({40, 180, 255, "PRESS SPACE TO EXIT"});
  return lines;
}

void drawHelpPage(int index) {
  clearScreen();
  // The picture comes first so that the text is drawn over it.
  if (index == kObjectsPage) showObjectsPicture();
  for (const HelpLine& l : helpPageLines(index)) {
    gfx_set_colour(l.colour);
    drawText(l.text, screenX(l.x), screenY(l.y));
  }
}

void helpPages() {
  session.helpPageIndex = 0;
  drawHelpPage(session.helpPageIndex);
  while (!kbd_is_down(vpc::kScanSpace)) {
    // The bound is tested before the step, so Right on the last page and Left on the first do
    // nothing; there is no wrap-around.
    if (kbd_is_down(vpc::kScanRight) && session.helpPageIndex < kHelpPageCount - 1) {
      drawHelpPage(++session.helpPageIndex);
      wait_ticks(5);
    }
    // Not an else: with both keys held, index 2 goes to 3 and then back to 2.
    if (kbd_is_down(vpc::kScanLeft) && session.helpPageIndex > 0) {
      drawHelpPage(--session.helpPageIndex);
      wait_ticks(5);
    }
    // A still page sleeps between polls instead of burning a core.
    vpc::idle_until_input();
  }
}

void drawOptions() {
  const bool soundOn = settings.soundOff == 0 && settings.soundUnavailable == 0;
  gfx_set_colour(13);
  // The initial is drawn alone in colour 13, then the rest from the same origin in colour 1, with
  // a blank holding the initial's place. This works only while drawText leaves what lies under a
  // blank untouched.
  drawText("S", screenX(100), screenY(80));
  gfx_set_colour(1);
  drawText(soundOn ? " ound on" : " ound off", screenX(100), screenY(80));
  gfx_set_colour(13);
  drawText("J", screenX(100), screenY(100));
  gfx_set_colour(1);
  drawText(settings.joystickOff == 0 ? " oystick on" : " oystick off", screenX(100), screenY(100));
}

void optionsPage() {
  drawOptionsPage();
  while (!kbd_is_down(vpc::kScanSpace)) {
    if (kbd_letter_is_down('s')) {
      toggleSound();
      wait_ticks(10);
      drawOptionsPage();
      saveUserSettings();
    }
    if (kbd_letter_is_down('j')) {
      // Switching off needs no hardware; switching on goes through joy_init and leaves the setting
      // alone if that fails.
      if (settings.joystickOff == 0) {
        settings.joystickOff = 1;
      } else {
        if (joy_init(1) == -1) {
          gfx_set_colour(255);
          // Stays up only for the ten-tick wait below, after which the page is cleared and
          // redrawn.
          drawText("Joystick not found", screenX(40), screenY(160));
        }
        if (joy_init(1) >= 0) {
          settings.joystickOff = 0;
          takeJoystickRest();
        }
      }
      wait_ticks(10);
      drawOptionsPage();
      saveUserSettings();
    }
    vpc::idle_until_input();
  }
}

}  // namespace kelvo
