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
constexpr int kScanCtrl = 29;  // left and right Ctrl alike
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

ShipControls readShipControls() {
  ShipControls c{};
  if (joystickOff == 0) {
    c.joystick = true;
    c.joyX = joy_x(1);
    c.joyY = joy_y(1);
    c.joyButtons = joy_buttons(1);
  }
  c.right = kbd_is_down(kScanRight) != 0;
  c.left = kbd_is_down(kScanLeft) != 0;
  c.down = kbd_is_down(kScanDown) != 0;
  c.up = kbd_is_down(kScanUp) != 0;
  // Ctrl fires too: on desktops Alt+Tab, Alt+drag and Alt+F2 belong to the window manager.
  c.alt = kbd_is_down(kScanAlt) != 0 || kbd_is_down(kScanCtrl) != 0;
  return c;
}

void steerShip(Actor* s, const ShipControls& c) {
  if (c.joystick) {
    joyLastX = c.joyX;
    joyLastY = c.joyY;
    joyLastButtons = c.joyButtons;
    if (c.joyX > joyRestX + kJoyDeadBand) moveRight(s);
    if (c.joyX < joyRestX - kJoyDeadBand) moveLeft(s);
    if (c.joyY > joyRestY + kJoyDeadBand) moveDown(s);
    if (c.joyY < joyRestY - kJoyDeadBand) moveUp(s);
  }
  if (c.right) moveRight(s);
  if (c.left) moveLeft(s);
  if (c.down) moveDown(s);
  if (c.up) moveUp(s);

  // A reading taken before the joystick was switched off must not keep firing.
  bool joyFire = c.joystick && joyLastButtons == 1;
  if ((joyFire || c.alt) && fireAccumulator > kFireInterval) {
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

void shipThink(Actor* s) {
  steerShip(s, readShipControls());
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
