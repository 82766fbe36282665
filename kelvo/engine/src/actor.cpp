/*
 * Keeps the shared play state and the life cycle of actors. A doubly linked list owns the
 * heap-allocated actors, while the enemy and bonus tables hold second pointers to some of them for
 * hit tests. The die routines have the shape of a think routine, so other code installs one in
 * think and the actor goes when that is next called. They drop the table entry or live count
 * first, because removeActor frees the memory.
 */
#include "engine/actor.h"

#include <cstdlib>

namespace kelvo {

PlayValues play;
PlayClock playClock;
Settings settings;
ActorTables actors;
ImageSets images;

// Both ends are included. Seed 1 gives t = 1 and a new seed of 257; for 0 to 100 the span is 101,
// so the result is 257 % 101 = 55. An empty range returns low, though the seed still advances.
int randomRange(int low, int high) {
  // The seed is 15 bits, so the arithmetic shift is a plain one here.
  uint16_t t = static_cast<uint16_t>((play.randomSeed >> 7) ^ play.randomSeed);
  play.randomSeed = static_cast<uint16_t>((t ^ static_cast<uint16_t>(t << 8)) & 0x7FFF);
  const int span = high - low + 1;
  return span > 0 ? low + play.randomSeed % span : low;
}

// The memory is zeroed; the result is null when none is left, and the actor is in no list until
// appendActor.
Actor* newActor() {
  return static_cast<Actor*>(std::calloc(1, sizeof(Actor)));
}

void appendActor(Actor* actor) {
  actor->next = nullptr;
  if (actors.actorTail == nullptr) {
    actor->prev = nullptr;
    actors.actorHead = actors.actorTail = actor;
  } else {
    actor->prev = actors.actorTail;
    actors.actorTail->next = actor;
    actors.actorTail = actor;
  }
}

void removeActor(Actor* actor) {
  if (actor->prev != nullptr) {
    actor->prev->next = actor->next;
  } else {
    actors.actorHead = actor->next;
  }
  if (actor->next != nullptr) {
    actor->next->prev = actor->prev;
  } else {
    actors.actorTail = actor->prev;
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
    // Closes the gap and keeps the order, so later actors move down one index.
    for (int j = i; j + 1 < *count; ++j) table[j] = table[j + 1];
    --*count;
    table[*count] = nullptr;
    return;
  }
}

bool addToEnemyTable(Actor* actor) {
  return addToTable(actors.enemyTable, &actors.enemyCount, actor);
}
void removeFromEnemyTable(Actor* actor) {
  removeFromTable(actors.enemyTable, &actors.enemyCount, actor);
}
bool addToBonusTable(Actor* actor) {
  return addToTable(actors.bonusTable, &actors.bonusCount, actor);
}
void removeFromBonusTable(Actor* actor) {
  removeFromTable(actors.bonusTable, &actors.bonusCount, actor);
}

void dieScored(Actor* actor) {
  removeFromEnemyTable(actor);
  play.score += actor->scoreValue;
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
  --actors.liveShots;
  removeActor(actor);
}

void dieBullet(Actor* actor) {
  --actors.liveBullets;
  removeActor(actor);
}

void clearLevelActors() {
  Actor* actor = actors.actorHead;
  while (actor != nullptr) {
    // Read before the removal, which frees the actor.
    Actor* next = actor->next;
    removeActor(actor);
    actor = next;
  }
}

}  // namespace kelvo
