/*
 * Runs what follows when play stops: playState picks the quit question, the won picture or the
 * lost statistics, and a key then decides between a new game, going on, and resuming the level.
 * The keyboard handler must be installed while keys are tested as held and removed while a typed
 * key is awaited, so the steps switch it back and forth; endOfPlay returns with it installed.
 */
#include "front/end_screens.h"

#include <gfxkit/gfx.h>
#include <vpc/keyboard.h>
#include <vpc/lifecycle.h>

#include <cstdio>
#include <utility>

#include "engine/actor.h"
#include "engine/data_files.h"
#include "engine/tile_map.h"
#include "front/high_scores.h"
#include "front/startup.h"
#include "front/text.h"
#include "front/user_settings.h"

namespace kelvo {

namespace {

// Tests for a held key, so a Space already down ends the wait at once; the callers' wait_ticks
// keeps their screen up a little first.
void waitForSpace() {
  // A still screen sleeps between polls instead of burning a core.
  while (!kbd_is_down(vpc::kScanSpace)) vpc::idle_until_input();
}

void showWonPicture() {
  clearScreen();
  viewUpperPageAtOrigin();
  showPicture("gclear.pcx", 0);
  wait_ticks(10);
  waitForSpace();
  kbd_install(0);
}

void showLostStatistics() {
  clearScreen();
  gfx_set_colour(255);
  char value[16];
  struct Line {
    const char* label;
    int y;
    long value;
  };
  // Hits are worked out, not counted: 40 fired and 15 missed give 25.
  const Line lines[] = {
      {"Bullets fired:", 50, play.bulletsFired},
      {"Bullets Hit:", 60, static_cast<long>(play.bulletsFired) - play.bulletsMissed},
      {"BONUS:", 70, 0},
      {"Total score:", 80, play.score},
  };
  drawText("You Lost!", screenX(120), screenY(10));
  for (const Line& l : lines) {
    drawText(l.label, screenX(40), screenY(l.y));
    std::snprintf(value, sizeof value, "%ld", l.value);
    drawText(value, screenX(130), screenY(l.y));
  }
  drawText("PRESS SPACE TO CONTINUE", screenX(90), screenY(180));
  kbd_install(1);
  wait_ticks(10);
  waitForSpace();
  // Makes endOfPlay start a new game whatever key comes next.
  play.playState = 2;
  kbd_install(0);
}

void startNewGame() {
  // Must come before the reset below, which zeroes the score.
  enterHighScore(play.score);
  // On disk before the title, so that no kill or power cut afterwards loses the
  // entry; the sound switched with F2 during play is saved with it.
  saveHighScores();
  saveUserSettings();
  clearScreen();
  viewUpperPageAtOrigin();
  showPicture("main.pcx", 0);
  kbd_install(1);
  titleMenu();
  play.levelIndex = -1;
  play.score = 0;
  play.waveClock = 0;
  play.bulletsFired = 0;
  play.bulletsMissed = 0;
  play.playState = 0;
  play.lives = 5;
  actors.scorePanel->think = renderScorePanel;
}

}  // namespace

// Each dirty grid belongs to a page, so the grids trade places only if the lower page was showing.
void viewUpperPageAtOrigin() {
  // A flip alone keeps the scroll's fine offsets, which would show the
  // picture shifted by up to 40 rows.
  if (view.displayedTop != 0) std::swap(view.displayedGrid, view.drawingGrid);
  view.fineX = 0;
  view.fineY = 0;
  view.displayedTop = 0;
  view.displayedBottom = 239;
  view.drawingTop = 240;
  view.drawingBottom = 479;
  gfx_pan(0, 0);
}

// Later drawing covers earlier: tiles, ship, list actors, then the panel on top.
void redrawScene() {
  for (int c = 0; c < kPageColumns; ++c) {
    for (int r = 0; r < kPageRows; ++r) drawBackgroundTile(c, r);
  }
  drawActor(actors.playerShip);
  for (Actor* a = actors.actorHead; a != nullptr; a = a->next) drawActor(a);
  drawActor(actors.scorePanel);
}

int endOfPlay() {
  gfx_set_colour(255);
  if (play.playState == 0) {
    drawTextCentred("Are you Sure you want to Quit", screenX(105), screenX(219), screenY(50));
    drawTextCentred("Y = Yes      N = No", screenX(105), screenX(219), screenY(60));
  } else if (play.playState == 2) {
    showWonPicture();
  } else if (play.playState == 1) {
    showLostStatistics();
  }

  kbd_install(0);
  // Keys left over from play must not answer the question.
  flushKeys();
  uint8_t ascii = 0, extended = 0;
  kbd_wait_key(&ascii, &extended);
  if (ascii >= 'A' && ascii <= 'Z') ascii = static_cast<uint8_t>(ascii - 'A' + 'a');

  if (ascii == 'y' || play.playState == 2) {
    startNewGame();
    play.levelCompleted = true;
    return 1;
  }
  if (ascii == 'w') {
    kbd_install(1);
    play.levelCompleted = true;
    return 1;
  }
  // One redraw on each side of the flip renews both pages, so neither keeps the dialog.
  redrawScene();
  flipPages();
  redrawScene();
  kbd_install(1);
  return 0;
}

}  // namespace kelvo
