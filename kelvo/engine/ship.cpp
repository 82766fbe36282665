#include "engine/ship.h"

#include "engine/bonus.h"
#include "engine/tick_step.h"
#include "engine/tile_map.h"
#include "engine/wave_scripts.h"
#include "front/gfx.h"
#include "front/sound_effects.h"
#include "front/startup.h"

uint32_t fireAccumulator = 0;
int joyRestX = 128;
int joyRestY = 128;
int joyLastX = 0;
int joyLastY = 0;
int joyLastButtons = 0;

namespace {

constexpr int kScanAlt = 56;
constexpr int kScanUp = 72;
constexpr int kScanLeft = 75;
constexpr int kScanRight = 77;
constexpr int kScanDown = 80;

// The ship stays inside the visible window; each limit is tested before a step.
void moveRight(Actor* s) {
  if (s->x < viewLeft() + 300) {
    s->dx = 3;
    s->x += 3;
  }
}
void moveLeft(Actor* s) {
  if (s->x > viewLeft()) {
    s->dx = -3;
    s->x -= 3;
  }
}
void moveDown(Actor* s) {
  if (s->y < viewTop() + 200) {
    s->dy = 3;
    s->y += 3;
  }
}
void moveUp(Actor* s) {
  if (s->y > viewTop() + 25) {
    s->dy = -2;
    s->y -= 2;
  }
}

// The shot's point must lie strictly inside the target's box and on the page.
bool shotInside(const Actor* shot, const Actor* t) {
  return shot->x > t->x && shot->x < t->x + t->sprite->width && shot->y < t->y + 5 &&
         shot->y > t->y - t->sprite->height && shot->y > pageTop();
}

}  // namespace

void shipThink(Actor* s) {
  if (joystickOff == 0) {
    joyLastX = joy_x(1);
    joyLastY = joy_y(1);
    joyLastButtons = joy_buttons(1);
    if (joyLastX > joyRestX + kJoyDeadBand) moveRight(s);
    if (joyLastX < joyRestX - kJoyDeadBand) moveLeft(s);
    if (joyLastY > joyRestY + kJoyDeadBand) moveDown(s);
    if (joyLastY < joyRestY - kJoyDeadBand) moveUp(s);
  }
  if (kbd_is_down(kScanRight)) moveRight(s);
  if (kbd_is_down(kScanLeft)) moveLeft(s);
  if (kbd_is_down(kScanDown)) moveDown(s);
  if (kbd_is_down(kScanUp)) moveUp(s);

  // A reading taken before the joystick was switched off must not keep firing.
  bool joyFire = joystickOff == 0 && joyLastButtons == 1;
  if ((joyFire || kbd_is_down(kScanAlt)) && fireAccumulator > kFireInterval) {
    fireShot();
    fireAccumulator = 0;
  }

  if (tickStep(s->timerB, 2)) {
    waveClock += 1;
    performWaveActions(levelIndex, waveClock);
  }

  fireAccumulator += elapsedTicks;
  if (tickStep(s->timerA, 4)) {
    s->dy = -1;
    s->y -= 1;
    scrollUp(1);
  }
}

void fireShot() {
  playEffect(kEffectShot);
  bulletsFired += 1;
  if (liveShots >= kMaxShots) return;
  Actor* shot = newActor();
  if (shot == nullptr) return;
  shot->x = static_cast<int16_t>(playerShip->x + 10);
  shot->y = static_cast<int16_t>(playerShip->y - 20);
  shot->dx = 0;
  shot->dy = -6;
  shot->timerA = 0;
  shot->sprite = explosionAImages[6];
  shot->think = shotThink;
  appendActor(shot);
  liveShots += 1;
}

void shotThink(Actor* shot) {
  bool hit = false;
  for (int i = 0; i < enemyCount; ++i) {
    Actor* t = enemyTable[i];
    if (shotInside(shot, t)) {
      t->hitPoints -= 1;
      shot->think = dieShot;
      hit = true;
    }
  }
  for (int i = 0; i < bonusCount; ++i) {
    Actor* t = bonusTable[i];
    if (t->frame == kBonusClosedFrame && shotInside(shot, t)) {
      openBonus(t);
      shot->think = dieShot;
      hit = true;
    }
  }
  // A shot that hit something this frame counts as a hit, not also as a miss.
  if (!hit && (shot->y > pageTop() + 206 || shot->y < pageTop() - 6)) {
    bulletsMissed += 1;
    shot->think = dieShot;
  }
  if (tickStep(shot->timerA, 1)) {
    shot->y += shot->dy;
    shot->x += shot->dx;
  }
}

void takeJoystickRest() {
  joyRestX = joy_x(1);
  joyRestY = joy_y(1);
}
