#pragma once
#include <cstdint>

#include <gfxkit/gfx.h>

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

// --- game-wide play values ---
extern int32_t score;
extern int16_t lives;
extern int16_t levelIndex;
extern int16_t waveClock;
extern bool invulnerable;
extern int16_t blinkCount;
extern uint32_t blinkTicks;  // blink tick accumulator
extern bool levelCompleted;
extern int16_t playState;  // 0 playing, 1 lost, 2 won
extern uint16_t bulletsFired;
extern uint16_t bulletsMissed;
extern int16_t levelBonus;

// Play clock: counted by the user-tick handler; elapsedTicks is this frame's share (at least 1).
extern volatile uint32_t tickCount;
extern uint32_t elapsedTicks;
void onUserTick();
void setPlayClockRate(int multiplier);

// 15-bit shift-and-xor generator; seeded once at start-up.
extern uint16_t randomSeed;
int randomRange(int low, int high);

// --- actor list and tables ---
inline constexpr int kTableSize = 40;
// Live shots (at most 10) and enemy bullets (at most 30): limits kept by ship and enemies.

extern Actor* actorHead;
extern Actor* actorTail;
extern Actor* enemyTable[kTableSize];
extern int enemyCount;
extern Actor* bonusTable[kTableSize];
extern int bonusCount;
extern int liveShots;
extern int liveBullets;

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

// --- fixed actors: allocated once at start-up, never in the list ---
extern Actor* playerShip;
extern Actor* hudImageA;
extern Actor* livesDigit;
extern Actor* hudImageB;
extern Actor* levelBanner;
extern Actor* scorePanel;

void followView(Actor* actor);
void thinkLivesDigit(Actor* actor);
void thinkBanner(Actor* actor);
void thinkBannerAway(Actor* actor);  // after wave clock 210: parked off the page
void renderScorePanel(Actor* actor);
// Every change of score calls this, so the panel is rebuilt at most once a frame.
void requestPanelRender();

// --- image sets, fixed slices of the sprite table (filled by loadSprites) ---
extern Sprite* shipImages[3];
extern Sprite* livesDigitImages[9];
extern Sprite* hudImages[3];
extern Sprite* bannerImages[9];      // 0..4 level banners, 5 bonus closed, 6..8 opened
extern Sprite* explosionAImages[7];  // 0..4 explosion A, 5 first bonus image, 6 the shot
extern Sprite* spareImages[3];
extern Sprite* enemyImages[9];
extern Sprite* bulletImages[2];
extern Sprite* explosionBImages[5];
extern Sprite* secondEnemyImages[7];

// --- level and frame loop ---
void startLevel();
void runLevel();
void clearLevelActors();
void drawActor(Actor* actor);

// Frame steps 1 and 6 to 11, for the benchmark and the tests: the clock
// measure, and everything between it and the page flip.
uint32_t measureElapsedTicks();
void runFrameWork();
