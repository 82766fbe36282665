#pragma once
#include <gfxkit/gfx.h>

#include <cstdint>

namespace kelvo {

// The actor model of play: everything that moves or is drawn is an Actor,
// driven by its own think routine, which it replaces to change state or die.

// A bitmap of width x height colour indices, bottom row first, 0 transparent,
// drawn with its lower-left corner at the actor's position.
struct Sprite {
  uint8_t* bitmap;
  int16_t width;
  int16_t height;
  int16_t xOffset;
  int16_t yOffset;
  int16_t kept[4];  // carried from the sprite file, unused by play
};

struct Actor;
using ThinkRoutine = void (*)(Actor*);

struct Actor {
  Actor* next;
  Actor* prev;
  int16_t x;
  int16_t y;  // world row of the sprite's bottom edge
  int16_t dx;
  int16_t dy;
  int16_t scoreValue;
  int16_t frame;
  int16_t variant;
  uint32_t timerA;
  uint32_t timerB;
  uint32_t timerC;
  int32_t hitPoints;
  Sprite* sprite;
  ThinkRoutine think;
};

// The state of play lives in a few structs of one instance each, grouped by
// concern; `x = {}` puts one back as the program starts.

// --- game-wide play values ---
struct PlayValues {
  int32_t score = 0;
  int16_t lives = 5;
  int16_t levelIndex = 0;
  int16_t waveClock = 0;
  bool invulnerable = false;
  int16_t blinkCount = 0;
  uint32_t blinkTicks = 0;  // blink tick accumulator
  bool levelCompleted = false;
  int16_t playState = 0;  // 0 playing, 1 lost, 2 won
  uint16_t bulletsFired = 0;
  uint16_t bulletsMissed = 0;
  int16_t levelBonus = 0;
  // 15-bit shift-and-xor generator; seeded once at start-up.
  uint16_t randomSeed = 0;
};
extern PlayValues play;

int randomRange(int low, int high);

// Play clock: counted by the user-tick handler; elapsedTicks is this frame's share (at least 1).
struct PlayClock {
  volatile uint32_t tickCount = 0;
  uint32_t elapsedTicks = 1;
  uint32_t lastTickCount = 0;  // tickCount at the last frame's measure
  int rate = 1;                // the user tick's multiplier
};
extern PlayClock playClock;

void onUserTick();
void setPlayClockRate(int multiplier);

// The user's switches: the options page and F2.
struct Settings {
  int16_t soundOff = 0;          // the user's switch
  int16_t soundUnavailable = 0;  // set for good when set-up failed
  int16_t joystickOff = 0;       // 1: keyboard only
  bool grabKeyboard = true;      // the window takes the whole keyboard in play
};
extern Settings settings;

// --- actor list and tables ---
inline constexpr int kTableSize = 40;
// Live shots (at most 10) and enemy bullets (at most 30): limits kept by ship and enemies.

// The list of moving actors, the tables the collisions walk, and the fixed
// actors: allocated once at start-up, never in the list.
struct ActorTables {
  Actor* actorHead = nullptr;
  Actor* actorTail = nullptr;
  Actor* enemyTable[kTableSize] = {};
  int enemyCount = 0;
  Actor* bonusTable[kTableSize] = {};
  int bonusCount = 0;
  int liveShots = 0;
  int liveBullets = 0;

  Actor* playerShip = nullptr;
  Actor* hudImageA = nullptr;
  Actor* livesDigit = nullptr;
  Actor* hudImageB = nullptr;
  Actor* levelBanner = nullptr;
  Actor* scorePanel = nullptr;
};
extern ActorTables actors;

void appendActor(Actor* actor);
void removeActor(Actor* actor);  // unlinks and frees
// The add routines return false (and add nothing) when the table is full.
bool addToEnemyTable(Actor* actor);
void removeFromEnemyTable(Actor* actor);
bool addToBonusTable(Actor* actor);
void removeFromBonusTable(Actor* actor);
// A zero-filled actor for a spawn routine, or nullptr when memory ran out.
Actor* newActor();

// Removal think routines: set as an actor's think, they remove it at its next call.
void dieScored(Actor* actor);
void dieUnscored(Actor* actor);
void dieBonus(Actor* actor);
void dieShot(Actor* actor);
void dieBullet(Actor* actor);

// --- fixed actors ---
void followView(Actor* actor);
void thinkLivesDigit(Actor* actor);
void thinkBanner(Actor* actor);
void thinkBannerAway(Actor* actor);  // after wave clock 210: parked off the page
void renderScorePanel(Actor* actor);
// Every change of score calls this, so the panel is rebuilt at most once a frame.
void requestPanelRender();

// --- image sets, fixed slices of the sprite table (filled by loadSprites) ---
struct ImageSets {
  Sprite* shipImages[3] = {};
  Sprite* livesDigitImages[9] = {};
  Sprite* hudImages[3] = {};
  Sprite* bannerImages[9] = {};      // 0..4 level banners, 5 bonus closed, 6..8 opened
  Sprite* explosionAImages[7] = {};  // 0..4 explosion A, 5 first bonus image, 6 the shot
  Sprite* spareImages[3] = {};
  Sprite* enemyImages[9] = {};
  Sprite* bulletImages[2] = {};
  Sprite* explosionBImages[5] = {};
  Sprite* secondEnemyImages[7] = {};
};
extern ImageSets images;

// --- level and frame loop ---
void startLevel();
void runLevel();
void clearLevelActors();
void drawActor(Actor* actor);

// Parts of runLevel's frame, for the benchmark and the tests: the clock
// measure, and the thinking and drawing between it and the page flip.
uint32_t measureElapsedTicks();
void runFrameWork();

}  // namespace kelvo
