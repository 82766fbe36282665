#pragma once
#include <vpc/pad.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/actor.h"

namespace kelvo {

// The player's ship (the first fixed actor) and its shots.

inline constexpr int kMaxShots = 10;
// Holding fire gives one shot per more than this many play-clock ticks.
inline constexpr uint32_t kFireInterval = 45;
// Joystick readings within this distance of the rest position are ignored.
inline constexpr int kJoyDeadBand = 50;
// Where the ship starts a level and returns to after a hit, relative to pageTop.
inline constexpr int16_t kShipStartX = 132;
inline constexpr int16_t kShipStartYBelowPageTop = 200;

// The ship's controls and what works them: keys by scan code and controller
// buttons (beside the joystick).
enum class ShipAction { Right, Left, Down, Up, Fire };
inline constexpr int kShipActions = 5;
std::vector<uint8_t> defaultKeys(ShipAction action);
struct ControlBindings {
  std::array<std::vector<uint8_t>, kShipActions> keys = {
      defaultKeys(ShipAction::Right), defaultKeys(ShipAction::Left), defaultKeys(ShipAction::Down),
      defaultKeys(ShipAction::Up), defaultKeys(ShipAction::Fire)};
  std::array<std::vector<vpc::PadButton>, kShipActions> pad;
};

struct Controls {
  // Keeps counting across levels; fire needs it above kFireInterval.
  uint32_t fireAccumulator = 0;
  // Rest positions of joystick 1, taken whenever the joystick is switched on.
  int joyRestX = 128;
  int joyRestY = 128;
  // The most recent buttons of joystick 1 (0 while switched off).
  int joyLastButtons = 0;
  ControlBindings bindings;
};
extern Controls controls;

// One frame's reading of the controls: joystick 1 (when switched on) and the
// held arrow keys and Alt.
struct ShipControls {
  bool joystick;
  int joyX, joyY, joyButtons;
  bool right, left, down, up, alt;
};

ShipControls readShipControls();
// The ship's frame with the given controls (shipThink reads them first).
void steerShip(Actor* ship, const ShipControls& controls);

// Moves and fires, advances the wave clock (spawning the level's script) and
// scrolls the map; installed by startLevel on the ship.
void shipThink(Actor* ship);
// Plays the shot effect, counts the shot and creates it unless 10 are alive.
void fireShot();
// Moves a shot and tests it against the enemy and bonus tables.
void shotThink(Actor* shot);
// Takes the joystick's current position as its rest position.
void takeJoystickRest();

}  // namespace kelvo
