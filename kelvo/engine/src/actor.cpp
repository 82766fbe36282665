#include "engine/actor.h"

#include <cstdlib>

int32_t score = 0;
int16_t lives = 5;
int16_t levelIndex = 0;
int16_t waveClock = 0;
bool invulnerable = false;
int16_t blinkCount = 0;
uint32_t blinkTicks = 0;
bool levelCompleted = false;
int16_t playState = 0;
uint16_t bulletsFired = 0;
uint16_t bulletsMissed = 0;
int16_t levelBonus = 0;

uint16_t randomSeed = 0;

Actor* actorHead = nullptr;
Actor* actorTail = nullptr;
Actor* enemyTable[kTableSize] = {};
int enemyCount = 0;
Actor* bonusTable[kTableSize] = {};
int bonusCount = 0;
int liveShots = 0;
int liveBullets = 0;

int randomRange(int low, int high) {
  // The seed is 15 bits, so the arithmetic shift is a plain one here.
  uint16_t t = static_cast<uint16_t>((randomSeed >> 7) ^ randomSeed);
  randomSeed = static_cast<uint16_t>((t ^ static_cast<uint16_t>(t << 8)) & 0x7FFF);
  const int span = high - low + 1;
  return span > 0 ? low + randomSeed % span : low;
}

Actor* newActor() {
  return static_cast<Actor*>(std::calloc(1, sizeof(Actor)));
}

void appendActor(Actor* actor) {
  actor->next = nullptr;
  if (actorTail == nullptr) {
    actor->prev = nullptr;
    actorHead = actorTail = actor;
  } else {
    actor->prev = actorTail;
    actorTail->next = actor;
    actorTail = actor;
  }
}

void removeActor(Actor* actor) {
  if (actor->prev != nullptr) {
    actor->prev->next = actor->next;
  } else {
    actorHead = actor->next;
  }
  if (actor->next != nullptr) {
    actor->next->prev = actor->prev;
  } else {
    actorTail = actor->prev;
  }
  std::free(actor);
}

static bool addToTable(Actor** table, int* count, Actor* actor) {
  if (*count >= kTableSize) return false;
  table[(*count)++] = actor;
  return true;
}

static void removeFromTable(Actor** table, int* count, Actor* actor) {
  for (int i = 0; i < *count; ++i) {
    if (table[i] != actor) continue;
    for (int j = i; j + 1 < *count; ++j) table[j] = table[j + 1];
    --*count;
    table[*count] = nullptr;
    return;
  }
}

bool addToEnemyTable(Actor* actor) {
  return addToTable(enemyTable, &enemyCount, actor);
}
void removeFromEnemyTable(Actor* actor) {
  removeFromTable(enemyTable, &enemyCount, actor);
}
bool addToBonusTable(Actor* actor) {
  return addToTable(bonusTable, &bonusCount, actor);
}
void removeFromBonusTable(Actor* actor) {
  removeFromTable(bonusTable, &bonusCount, actor);
}

void dieScored(Actor* actor) {
  removeFromEnemyTable(actor);
  score += actor->scoreValue;
  requestPanelRender();
  removeActor(actor);
}

void dieUnscored(Actor* actor) {
  removeFromEnemyTable(actor);
  removeActor(actor);
}

void dieBonus(Actor* actor) {
  removeFromBonusTable(actor);
  removeActor(actor);
}

void dieShot(Actor* actor) {
  --liveShots;
  removeActor(actor);
}

void dieBullet(Actor* actor) {
  --liveBullets;
  removeActor(actor);
}

void clearLevelActors() {
  Actor* actor = actorHead;
  while (actor != nullptr) {
    Actor* next = actor->next;
    removeActor(actor);
    actor = next;
  }
}
