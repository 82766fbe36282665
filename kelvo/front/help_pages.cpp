// PLACEHOLDER: the help and options pages are a later task; each page here
// is a cleared screen that waits for Space.
#include "front/help_pages.h"

#include <vpc/lifecycle.h>

#include "front/gfx.h"
#include "front/startup.h"
#include "front/text.h"

namespace {

void waitForSpacePage() {
  clearScreen();
  gfx_set_colour(255);
  drawText("PRESS SPACE TO EXIT", screenX(40), screenY(180));
  while (!kbd_is_down(57)) vpc::idle(10);
}

}  // namespace

void helpPages() {
  waitForSpacePage();
}
void optionsPage() {
  waitForSpacePage();
}
