#include "engine/ship.h"

#include <gfxkit/gfx.h>
#include <vpc/keyboard.h>

#include "engine/bonus.h"
#include "engine/services.h"
#include "engine/tick_step.h"
#include "engine/tile_map.h"
#include "engine/wave_scripts.h"

namespace kelvo {

Controls controls;

namespace {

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

// Any of the action's keys or buttons held.
bool held(ShipAction action) {
  const size_t i = size_t(action);
  for (uint8_t scan : controls.bindings.keys[i])
    if (kbd_is_down(scan)) return true;
  for (vpc::PadButton b : controls.bindings.pad[i])
    if (vpc::pad_button(b)) return true;
  return false;
}

}  // namespace

std::vector<uint8_t> defaultKeys(ShipAction action) {
  switch (action) {
    case ShipAction::Right:
      return {vpc::kScanRight};
    case ShipAction::Left:
      return {vpc::kScanLeft};
    case ShipAction::Down:
      return {vpc::kScanDown};
    case ShipAction::Up:
      return {vpc::kScanUp};
    case ShipAction::Fire:
      // Ctrl (left or right) fires too: on desktops Alt+Tab, Alt+drag and
      // Alt+F2 belong to the window manager.
      return {vpc::kScanAlt, vpc::kScanCtrl};
  }
  return {};
}

ShipControls readShipControls() {
  ShipControls c{};
  if (settings.joystickOff == 0) {
    c.joystick = true;
    c.joyX = joy_x(1);
    c.joyY = joy_y(1);
    c.joyButtons = joy_buttons(1);
  }
  c.right = held(ShipAction::Right);
  c.left = held(ShipAction::Left);
  c.down = held(ShipAction::Down);
  c.up = held(ShipAction::Up);
  c.alt = held(ShipAction::Fire);
  return c;
}

void steerShip(Actor* s, const ShipControls& c) {
  if (c.joystick) {
    controls.joyLastButtons = c.joyButtons;
    if (c.joyX > controls.joyRestX + kJoyDeadBand) moveRight(s);
    if (c.joyX < controls.joyRestX - kJoyDeadBand) moveLeft(s);
    if (c.joyY > controls.joyRestY + kJoyDeadBand) moveDown(s);
    if (c.joyY < controls.joyRestY - kJoyDeadBand) moveUp(s);
  }
  if (c.right) moveRight(s);
  if (c.left) moveLeft(s);
  if (c.down) moveDown(s);
  if (c.up) moveUp(s);

  // A reading taken before the joystick was switched off must not keep firing.
  bool joyFire = c.joystick && controls.joyLastButtons == 1;
  if ((joyFire || c.alt) && controls.fireAccumulator > kFireInterval) {
    fireShot();
    controls.fireAccumulator = 0;
  }

  if (tickStep(s->timerB, 2)) {
    play.waveClock += 1;
    performWaveActions(play.levelIndex, play.waveClock);
  }

  controls.fireAccumulator += playClock.elapsedTicks;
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
  play.bulletsFired += 1;
  if (actors.liveShots >= kMaxShots) return;
  Actor* shot = newActor();
  if (shot == nullptr) return;
  shot->x = static_cast<int16_t>(actors.playerShip->x + 10);
  shot->y = static_cast<int16_t>(actors.playerShip->y - 20);
  shot->dx = 0;
  shot->dy = -6;
  shot->timerA = 0;
  shot->sprite = images.explosionAImages[6];
  shot->think = shotThink;
  appendActor(shot);
  actors.liveShots += 1;
}

void shotThink(Actor* shot) {
  bool hit = false;
  for (int i = 0; i < actors.enemyCount; ++i) {
    Actor* t = actors.enemyTable[i];
    if (shotInside(shot, t)) {
      t->hitPoints -= 1;
      shot->think = dieShot;
      hit = true;
    }
  }
  for (int i = 0; i < actors.bonusCount; ++i) {
    Actor* t = actors.bonusTable[i];
    if (t->frame == kBonusClosedFrame && shotInside(shot, t)) {
      openBonus(t);
      shot->think = dieShot;
      hit = true;
    }
  }
  // A shot that hit something this frame counts as a hit, not also as a miss.
  if (!hit && (shot->y > pageTop() + 206 || shot->y < pageTop() - 6)) {
    play.bulletsMissed += 1;
    shot->think = dieShot;
  }
  if (tickStep(shot->timerA, 1)) {
    shot->y += shot->dy;
    shot->x += shot->dx;
  }
}

void takeJoystickRest() {
  controls.joyRestX = joy_x(1);
  controls.joyRestY = joy_y(1);
}

}  // namespace kelvo
