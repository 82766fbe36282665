/*
 * Runs one level frame by frame until the lives run out, the wave clock reaches the level's end or
 * the player leaves. Each frame measures the elapsed ticks, lets the actors think, puts back the
 * tiles under old sprites, draws, and flips the two pages. Drawing marks the tiles it covers in
 * the drawing page's own dirty grid, and those marks are what later lets the background be
 * restored. startLevel has to run before runLevel, since it resets the counters and the view and
 * gives most of the fixed actors their think routines.
 */
#include <vpc/desktop.h>

#include <cstring>
#include <optional>

#include "engine/actor.h"
#include "engine/level_end.h"
#include "engine/ship.h"
#include "engine/tile_map.h"
#include "engine/wave_scripts.h"
#include "front/gfx.h"
#include "front/sound_effects.h"

namespace {

uint32_t lastTickCount = 0;

// The ship's bitmap with every coloured pixel in colour 255, for the blink.
const uint8_t* silhouette(const Sprite* s) {
  // One buffer serves all calls, so the result holds only until the next call and has to be drawn
  // at once.
  static uint8_t buffer[65536];
  const size_t n = static_cast<size_t>(s->width) * s->height;
  for (size_t i = 0; i < n && i < sizeof buffer; ++i) buffer[i] = s->bitmap[i] ? 255 : 0;
  return buffer;
}

// Marks the tiles a sprite touches, clamped to the page, after leaving out sprites wholly outside
// it. The far edges are counted generously: a sprite 16 wide at x 16 gives (16 + 16) / 16 = 2, so
// columns 1 and 2 are both marked.
void markTiles(int left, int bottom, int w, int h) {
  const int right = (left + w) / 16 - pageColumn;
  if (right < 0) return;
  const int leftColumn = left / 16 - pageColumn;
  if (leftColumn > kPageColumns - 1) return;
  const int top = (bottom - h) / 16 - pageRow;
  if (top > kPageRows - 1) return;
  const int bottomRow = bottom / 16 - pageRow;
  if (bottomRow < 0) return;
  auto clamp = [](int v, int hi) { return v < 0 ? 0 : (v > hi ? hi : v); };
  const int c0 = clamp(leftColumn, kPageColumns - 1), c1 = clamp(right, kPageColumns - 1);
  const int r0 = clamp(top, kPageRows - 1), r1 = clamp(bottomRow, kPageRows - 1);
  uint8_t* grid = dirtyGrid[drawingGrid];
  for (int c = c0; c <= c1; ++c) {
    for (int r = r0; r <= r1; ++r) grid[c * kPageRows + r] = 1;
  }
}

// The part of a frame between the clock and the retrace: steps 6 to 11.
void thinkAndDraw() {
  playerShip->think(playerShip);
  hudImageA->think(hudImageA);
  livesDigit->think(livesDigit);
  hudImageB->think(hudImageB);
  levelBanner->think(levelBanner);

  scrollCatchUp();

  // The successor is read first, so a routine may remove its own actor; what
  // the tail appends waits for the next frame.
  for (Actor* a = actorHead; a != nullptr;) {
    // Only the actor's own removal is covered: freeing its successor would leave this pointer
    // dangling. Other actors are removed by giving them one of the die routines as their think.
    Actor* next = a->next;
    a->think(a);
    a = next;
  }

  // Runs after the list, so that points scored in this frame are already in the panel when it is
  // drawn.
  scorePanel->think(scorePanel);

  // Must come after all thinking and before any drawing: later it would wipe out the new sprites
  // along with the old ones.
  restoreMarkedTiles();

  for (Actor* a = actorHead; a != nullptr; a = a->next) drawActor(a);
  drawActor(playerShip);
  drawActor(hudImageB);
  drawActor(hudImageA);
  drawActor(livesDigit);
  drawActor(levelBanner);
  drawActor(scorePanel);
}

}  // namespace

void drawActor(Actor* actor) {
  const Sprite* s = actor->sprite;
  if (s == nullptr || s->bitmap == nullptr) return;
  const int left = actor->x + s->xOffset;
  const int bottom = actor->y + s->yOffset;
  const int w = s->width;
  const int h = s->height;

  const int right = (left + w) / 16 - pageColumn;
  const int leftColumn = left / 16 - pageColumn;
  const int top = (bottom - h) / 16 - pageRow;
  const int bottomRow = bottom / 16 - pageRow;
  if (right < 0 || leftColumn > kPageColumns - 1 || top > kPageRows - 1 || bottomRow < 0) return;
  markTiles(left, bottom, w, h);

  // Both pages lie on one surface, so a sprite hanging over the edge of its page would otherwise
  // be drawn into the neighbouring rows. The wide clip is put back at the end.
  gfx_set_clip(0, kSurfaceWidth - 1, drawingTop, drawingBottom);
  // Turns world into surface coordinates: with the drawing page at 240 and the page top at world
  // row 160, a bottom at 200 lands on row 280.
  gfx_move(left - pageColumn * 16, drawingTop + bottom - pageTop());

  bool drawSilhouette = false;
  if (actor == playerShip && invulnerable) {
    blinkTicks += elapsedTicks;
    // At one tick a frame the count goes up every sixth frame, so 180 counts last 1080 ticks.
    // Ticks beyond the threshold are dropped, and there is at most one count per drawn frame.
    if (blinkTicks > 5) {
      blinkTicks = 0;
      ++blinkCount;
    }
    if (blinkCount == 180) {
      invulnerable = false;
      blinkCount = 0;
      blinkTicks = 0;
    }
    drawSilhouette = blinkCount % 2 == 0;
  }
  gfx_draw_image_clipped(drawSilhouette ? silhouette(s) : s->bitmap, w, h);
  gfx_set_clip(0, kSurfaceWidth - 1, 0, 726);
}

void startLevel() {
  liveShots = 0;
  enemyCount = 0;
  bonusCount = 0;
  liveBullets = 0;
  invulnerable = false;
  blinkCount = 0;
  blinkTicks = 0;
  waveClock = 0;
  playState = 0;
  // Cleared here so that a finished level does not mark the next one as done.
  levelCompleted = false;

  // The view comes first because the ship's start is worked out from pageTop(). The flip and the
  // copy then give both pages the same starting picture.
  placeView(0, 6000);
  flipPages();
  copyDisplayedPage();

  playerShip->x = kShipStartX;
  playerShip->y = static_cast<int16_t>(pageTop() + kShipStartYBelowPageTop);
  playerShip->dx = playerShip->dy = 0;
  playerShip->frame = 0;
  playerShip->timerA = 0;
  playerShip->sprite = shipImages[0];
  playerShip->think = shipThink;

  hudImageA->sprite = hudImages[0];
  hudImageA->think = followView;
  livesDigit->sprite = livesDigitImages[0];
  livesDigit->think = thinkLivesDigit;
  hudImageB->sprite = hudImages[1];
  hudImageB->think = followView;
  // A level number outside 0 to 4 has no banner; drawActor skips an actor without a sprite.
  levelBanner->sprite = levelIndex >= 0 && levelIndex < 5 ? bannerImages[levelIndex] : nullptr;
  levelBanner->think = thinkBanner;
  levelBanner->frame = 0;
  levelBanner->timerA = 0;

  scorePanel->think(scorePanel);
}

uint32_t measureElapsedTicks() {
  const uint32_t now = tickCount;
  // Unsigned subtraction stays correct when the tick counter wraps around.
  elapsedTicks = now - lastTickCount;
  if (elapsedTicks == 0) elapsedTicks = 1;
  lastTickCount = now;
  return elapsedTicks;
}

void runFrameWork() {
  thinkAndDraw();
}

void runLevel() {
  requestPanelRender();
  // Looking away from the window (or Pause) holds play here, and only here.
  struct PauseDuringPlay {
    PauseDuringPlay() { vpc::set_pause_allowed(true); }
    ~PauseDuringPlay() { vpc::set_pause_allowed(false); }
  };
  std::optional<PauseDuringPlay> pausable(std::in_place);
  for (;;) {
    measureElapsedTicks();
    // Tested before the level's end, so losing the last life in the closing frame counts as a
    // loss.
    if (lives == 0) {
      playState = 1;
      wait_ticks(10);
      return;
    }
    if (kbd_is_down(60)) {
      toggleSound();
      vpc::show_notice(soundOff == 0 ? "Sound on" : "Sound off");
      // Keeps a key that is held down from switching the sound in each frame.
      wait_ticks(5);
    }
    if (levelEndReached(levelIndex, waveClock)) {
      // Ends the permission to pause before the closing screen; on the other ways out the
      // destructor does it.
      pausable.reset();
      // The screen sets levelCompleted or playState and makes its own closing wait.
      showLevelEnd();
      return;
    }
    if (kbd_is_down(1)) return;
    thinkAndDraw();
    flipPages();
    // After a scroll the other page still shows the old position, so it is brought up to date
    // before the next frame draws on it.
    if (scrollFlag) copyDisplayedPage();
    scrollFlag = false;
  }
}
