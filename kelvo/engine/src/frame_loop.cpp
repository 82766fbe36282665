#include <gfxkit/gfx.h>
#include <vpc/desktop.h>
#include <vpc/keyboard.h>

#include <cstring>
#include <optional>

#include "engine/actor.h"
#include "engine/level_end.h"
#include "engine/services.h"
#include "engine/ship.h"
#include "engine/tile_map.h"
#include "engine/wave_scripts.h"

namespace kelvo {

namespace {

// The ship's bitmap with every coloured pixel in colour 255, for the blink.
const uint8_t* silhouette(const Sprite* s) {
  static uint8_t buffer[65536];
  const size_t n = static_cast<size_t>(s->width) * s->height;
  for (size_t i = 0; i < n && i < sizeof buffer; ++i) buffer[i] = s->bitmap[i] ? 255 : 0;
  return buffer;
}

void markTiles(int left, int bottom, int w, int h) {
  const int right = (left + w) / 16 - view.pageColumn;
  if (right < 0) return;
  const int leftColumn = left / 16 - view.pageColumn;
  if (leftColumn > kPageColumns - 1) return;
  const int top = (bottom - h) / 16 - view.pageRow;
  if (top > kPageRows - 1) return;
  const int bottomRow = bottom / 16 - view.pageRow;
  if (bottomRow < 0) return;
  auto clamp = [](int v, int hi) { return v < 0 ? 0 : (v > hi ? hi : v); };
  const int c0 = clamp(leftColumn, kPageColumns - 1), c1 = clamp(right, kPageColumns - 1);
  const int r0 = clamp(top, kPageRows - 1), r1 = clamp(bottomRow, kPageRows - 1);
  uint8_t* grid = view.dirtyGrid[view.drawingGrid];
  for (int c = c0; c <= c1; ++c) {
    for (int r = r0; r <= r1; ++r) grid[c * kPageRows + r] = 1;
  }
}

// The part of a frame between the clock and the page flip: the fixed actors think,
// the view catches up with the scroll, the list's actors and the score panel think,
// the marked tiles are restored, then everything is drawn in its order.
void thinkAndDraw() {
  actors.playerShip->think(actors.playerShip);
  actors.hudImageA->think(actors.hudImageA);
  actors.livesDigit->think(actors.livesDigit);
  actors.hudImageB->think(actors.hudImageB);
  actors.levelBanner->think(actors.levelBanner);

  scrollCatchUp();

  // The successor is read first, so a routine may remove its own actor; what
  // the tail appends waits for the next frame.
  for (Actor* a = actors.actorHead; a != nullptr;) {
    Actor* next = a->next;
    a->think(a);
    a = next;
  }

  actors.scorePanel->think(actors.scorePanel);

  restoreMarkedTiles();

  for (Actor* a = actors.actorHead; a != nullptr; a = a->next) drawActor(a);
  drawActor(actors.playerShip);
  drawActor(actors.hudImageB);
  drawActor(actors.hudImageA);
  drawActor(actors.livesDigit);
  drawActor(actors.levelBanner);
  drawActor(actors.scorePanel);
}

}  // namespace

void drawActor(Actor* actor) {
  const Sprite* s = actor->sprite;
  if (s == nullptr || s->bitmap == nullptr) return;
  const int left = actor->x + s->xOffset;
  const int bottom = actor->y + s->yOffset;
  const int w = s->width;
  const int h = s->height;

  const int right = (left + w) / 16 - view.pageColumn;
  const int leftColumn = left / 16 - view.pageColumn;
  const int top = (bottom - h) / 16 - view.pageRow;
  const int bottomRow = bottom / 16 - view.pageRow;
  if (right < 0 || leftColumn > kPageColumns - 1 || top > kPageRows - 1 || bottomRow < 0) return;
  markTiles(left, bottom, w, h);

  gfx_set_clip(0, kSurfaceWidth - 1, view.drawingTop, view.drawingBottom);
  gfx_move(left - view.pageColumn * 16, view.drawingTop + bottom - pageTop());

  bool drawSilhouette = false;
  if (actor == actors.playerShip && play.invulnerable) {
    play.blinkTicks += playClock.elapsedTicks;
    if (play.blinkTicks > 5) {
      play.blinkTicks = 0;
      ++play.blinkCount;
    }
    if (play.blinkCount == 180) {
      play.invulnerable = false;
      play.blinkCount = 0;
      play.blinkTicks = 0;
    }
    drawSilhouette = play.blinkCount % 2 == 0;
  }
  gfx_draw_image_clipped(drawSilhouette ? silhouette(s) : s->bitmap, w, h);
  gfx_set_clip(0, kSurfaceWidth - 1, 0, 726);
}

void startLevel() {
  actors.liveShots = 0;
  actors.enemyCount = 0;
  actors.bonusCount = 0;
  actors.liveBullets = 0;
  play.invulnerable = false;
  play.blinkCount = 0;
  play.blinkTicks = 0;
  play.waveClock = 0;
  play.playState = 0;
  // Cleared here so that a finished level does not mark the next one as done.
  play.levelCompleted = false;

  placeView(0, 6000);
  flipPages();
  copyDisplayedPage();

  actors.playerShip->x = kShipStartX;
  actors.playerShip->y = static_cast<int16_t>(pageTop() + kShipStartYBelowPageTop);
  actors.playerShip->dx = actors.playerShip->dy = 0;
  actors.playerShip->frame = 0;
  // Both timers: the one a level left behind would pace the new level's first steps.
  actors.playerShip->timerA = 0;
  actors.playerShip->timerB = 0;
  actors.playerShip->sprite = images.shipImages[0];
  actors.playerShip->think = shipThink;

  actors.hudImageA->sprite = images.hudImages[0];
  actors.hudImageA->think = followView;
  actors.livesDigit->sprite = images.livesDigitImages[0];
  actors.livesDigit->think = thinkLivesDigit;
  actors.hudImageB->sprite = images.hudImages[1];
  actors.hudImageB->think = followView;
  actors.levelBanner->sprite =
      play.levelIndex >= 0 && play.levelIndex < 5 ? images.bannerImages[play.levelIndex] : nullptr;
  actors.levelBanner->think = thinkBanner;
  actors.levelBanner->frame = 0;
  actors.levelBanner->timerA = 0;

  actors.scorePanel->think(actors.scorePanel);
}

uint32_t measureElapsedTicks() {
  const uint32_t now = playClock.tickCount;
  playClock.elapsedTicks = now - playClock.lastTickCount;
  if (playClock.elapsedTicks == 0) playClock.elapsedTicks = 1;
  playClock.lastTickCount = now;
  return playClock.elapsedTicks;
}

void runFrameWork() {
  thinkAndDraw();
}

void runLevel() {
  requestPanelRender();
  // Looking away from the window (or Pause) holds play here, and only here;
  // only here do Alt (fire) and its combinations belong to the game rather
  // than to the window manager.
  struct PauseDuringPlay {
    PauseDuringPlay() {
      vpc::set_pause_allowed(true);
      vpc::set_keyboard_grab(settings.grabKeyboard);
    }
    ~PauseDuringPlay() {
      vpc::set_keyboard_grab(false);
      vpc::set_pause_allowed(false);
    }
  };
  std::optional<PauseDuringPlay> pausable(std::in_place);
  for (;;) {
    measureElapsedTicks();
    if (play.lives == 0) {
      play.playState = 1;
      wait_ticks(10);
      return;
    }
    if (kbd_is_down(vpc::kScanF2)) {
      toggleSound();
      vpc::show_notice(settings.soundOff == 0 ? "Sound on" : "Sound off");
      wait_ticks(5);
    }
    if (levelEndReached(play.levelIndex, play.waveClock)) {
      pausable.reset();
      // The screen sets levelCompleted or playState and makes its own closing wait.
      showLevelEnd();
      return;
    }
    if (kbd_is_down(vpc::kScanEsc)) return;
    thinkAndDraw();
    flipPages();
    if (view.scrollFlag) copyDisplayedPage();
    view.scrollFlag = false;
  }
}

}  // namespace kelvo
