#pragma once
#include <cstdint>

#include "engine/actor.h"

// The player's ship (the first fixed actor) and its shots.

inline constexpr int kMaxShots = 10;
// Holding fire gives one shot per more than this many play-clock ticks.
inline constexpr uint32_t kFireInterval = 45;
// Joystick readings within this distance of the rest position are ignored.
inline constexpr int kJoyDeadBand = 50;
// Where the ship starts a level and returns to after a hit, relative to pageTop.
inline constexpr int16_t kShipStartX = 132;
inline constexpr int16_t kShipStartYBelowPageTop = 200;

// 1: keyboard only (the options page and start-up switch it).
extern int16_t joystickOff;
// Keeps counting across levels; fire needs it above kFireInterval.
extern uint32_t fireAccumulator;
// Rest positions of joystick 1, taken whenever the joystick is switched on.
extern int joyRestX;
extern int joyRestY;
// The most recent readings of joystick 1 (0 while switched off).
extern int joyLastX;
extern int joyLastY;
extern int joyLastButtons;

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
