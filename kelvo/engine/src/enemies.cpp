/*
 * Runs the enemies from tables: a row holds a kind's start values, picture, reaction to the ship
 * and behaviour. spawnEnemy copies a row into a new actor and installs the think routine generated
 * for it. That routine takes the shared steps for death, ramming and leaving the page, then calls
 * the row's behaviour. Behaviours move and fire on tick timers; bullets are separate actors with
 * their own live count and are not in the enemy table.
 */
#include "engine/enemies.h"

#include <array>
#include <iterator>
#include <span>
#include <utility>

#include "engine/collisions.h"
#include "engine/explosions.h"
#include "engine/services.h"
#include "engine/tick_step.h"
#include "engine/tile_map.h"

namespace kelvo {

namespace {

// How an enemy reacts to touching the ship.
enum class Ram : uint8_t { none, silent, loud };
// Where an enemy appears: above the page at the script's x, or entering from
// a side at a fixed place (group A) or at the script's y shift (groups B, C).
enum class Entry : uint8_t { top, fromRight, fromLeft, fromRightShifted, fromLeftShifted };
// Which of the two enemy picture arrays the row's image number indexes.
enum class Images : uint8_t { first, second };

// One row of a group table; its position is the kind number. dx and dy are pixels per movement
// step, not per frame, and hits is the number of shots it withstands before it is destroyed.
struct EnemyKind {
  int16_t score;
  int32_t hits;
  int16_t dx, dy;
  Images images;
  int8_t image;
  Ram ram;
  int8_t explosion;
  Entry entry;
  bool leavesAtSides;
  void (*behave)(Actor*);
};

Sprite* enemyImage(Images set, int i) {
  return set == Images::first ? images.enemyImages[i] : images.secondEnemyImages[i];
}

// --- movement and firing patterns shared by the kinds ---

void straight(Actor* a, uint32_t& timer, uint32_t n) {
  // One step needs more than n ticks, so n = 2 moves at the third tick at the earliest.
  if (tickStep(timer, n)) {
    a->y += a->dy;
    a->x += a->dx;
  }
}

// The timer must not be the one that drives the movement, as either use would reset the other's
// count.
void fireEvery(Actor* a, uint32_t& timer, uint32_t n, int type) {
  if (tickStep(timer, n)) spawnBullet(a, type);
}

// Steers towards the ship but keeps the last dx within 5 pixels of it. With the ship at x 132, an
// enemy beyond 137 turns left and one below 127 turns right. A diving kind speeds up to dy 3
// between 129 and 135, and nothing here slows it again.
void homing(Actor* a, int16_t speed, bool dive, uint32_t n) {
  const Actor* ship = actors.playerShip;
  if (a->x > ship->x + 5) a->dx = static_cast<int16_t>(-speed);
  if (a->x < ship->x - 5) a->dx = speed;
  if (dive && ship->x - 4 < a->x && a->x < ship->x + 4) a->dy = 3;
  straight(a, a->timerA, n);
}

// Draws one random number per movement step, not per frame: of 101 values, three steer and two
// fire.
void wander(Actor* a) {
  if (!tickStep(a->timerA, 3)) return;
  int r = randomRange(0, 100);
  if (r == 1 && a->x < 300) a->dx = 1;
  if (r == 2 && a->x > 20) a->dx = -1;
  if (r == 3) a->dx = 0;
  if (r == 0 || r == 50) spawnBullet(a, 0);
  // These edge tests follow the random choice and override it: at x 9 the enemy moves right
  // whatever was drawn.
  if (a->x < 10) a->dx = 1;
  if (a->x > 310) a->dx = -1;
  a->y += a->dy;
  a->x += a->dx;
}

// Turns back beyond x 250 and below x 50; in between, dx keeps its last direction.
void zigzag(Actor* a) {
  if (a->x > 250) a->dx = -1;
  if (a->x < 50) a->dx = 1;
  fireEvery(a, a->timerB, 60, 0);
  straight(a, a->timerA, 2);
}

void patrolFire(Actor* a, uint32_t n, int type) {
  straight(a, a->timerB, n);
  fireEvery(a, a->timerA, 150, type);
}

// Picks the diagonal bullet that heads for the ship's side. With both at the same x, nothing is
// fired until the timer runs out again.
void aimedPatrol(Actor* a) {
  straight(a, a->timerB, 4);
  if (!tickStep(a->timerA, 150)) return;
  if (actors.playerShip->x < a->x) spawnBullet(a, 3);
  if (actors.playerShip->x > a->x) spawnBullet(a, 2);
}

// Comes down, takes on the sideways speed between 50 and 100 pixels below the window's top, and
// climbs straight up once past 190.
void sweeper(Actor* a, int16_t dx) {
  int16_t top = viewTop();
  if (top + 50 < a->y && a->y < top + 100) a->dx = dx;
  if (a->y > top + 190) {
    a->dx = 0;
    a->dy = -3;
  }
  straight(a, a->timerB, 2);
  if (tickStep(a->timerA, 40)) {
    a->frame += 1;
    // The frame counts up from 0 to 3 and then alternates between 2 and 3.
    if (a->frame == 4) a->frame = 2;
    a->sprite = images.secondEnemyImages[a->frame];
  }
}

// Descends, holds its world height (and fires) between 30 and 120 pixels below
// the page top, then descends again; timerA == 5 marks the hover mode.
void hoverAndFire(Actor* a) {
  int16_t top = pageTop();
  // timerB gathers ticks only in hover mode, so the enemy does not fire on the way in.
  if (a->timerA == 5) a->timerB += playClock.elapsedTicks;
  if (a->timerB > 50) {
    spawnBullet(a, 0);
    a->timerB = 0;
  }
  // Clears the mode, but the next test sets it again while the enemy is still less than 120 pixels
  // down, so hovering really ends at 120.
  if (a->y > top + 100) a->timerA = 0;
  // With the page top at 1600 the enemy stops at y 1631. Once the page top has scrolled up to
  // 1504, it is 127 pixels down and descends again.
  if (top + 30 < a->y && a->y < top + 120) {
    a->dy = 0;
    a->timerA = 5;
  }
  if (a->y > top + 119) a->dy = 1;
  // timerA holds the mode and timerB the firing ticks, so movement needs the third timer.
  straight(a, a->timerC, 2);
}

// --- group A: levels 1 to 3 ---

void a0(Actor* a) {
  straight(a, a->timerB, 3);
  if (tickStep(a->timerA, 19)) {
    // Flips between pictures 0 and 1.
    a->frame ^= 1;
    a->sprite = images.enemyImages[a->frame];
  }
}
void a1(Actor* a) {
  straight(a, a->timerA, 2);
}
void a2(Actor* a) {
  straight(a, a->timerB, 4);
  fireEvery(a, a->timerA, 150, 0);
}
void a3(Actor* a) {
  homing(a, 1, true, 2);
}
void a4(Actor* a) {
  patrolFire(a, 2, 1);
}
void a5(Actor* a) {
  // The table row starts this kind with dy 0, so the descent is set here.
  a->dy = 1;
  straight(a, a->timerA, 10);
  fireEvery(a, a->timerB, 120, 0);
}
void a7(Actor* a) {
  // The row's dy is 0 and diving is off, so this kind follows the ship sideways only.
  homing(a, 2, false, 2);
  fireEvery(a, a->timerB, 90, 1);
}
// Has no movement: it keeps its world position while the page scrolls past.
void a8(Actor* a) {
  fireEvery(a, a->timerA, 200, 1);
}
void a9(Actor* a) {
  sweeper(a, 2);
}
void a10(Actor* a) {
  sweeper(a, -2);
}
void a11(Actor* a) {
  straight(a, a->timerB, 2);
  fireEvery(a, a->timerA, 150, 1);
}

// --- groups B and C share some patterns ---

void straight2(Actor* a) {
  straight(a, a->timerA, 2);
}
void b6(Actor* a) {
  homing(a, 1, true, 2);
}
void c1(Actor* a) {
  straight(a, a->timerA, 3);
  fireEvery(a, a->timerB, 70, 0);
}
void c2(Actor* a) {
  homing(a, 2, false, 3);
}
void c8(Actor* a) {
  patrolFire(a, 2, 1);
}

constexpr auto kA = Images::first;
constexpr auto kS = Images::second;
constexpr auto kNone = Ram::none;
constexpr auto kQuiet = Ram::silent;
constexpr auto kLoud = Ram::loud;
constexpr int8_t kB = kExplosionB;

// clang-format off
constexpr EnemyKind kGroupA[] = {
//  score hits  dx  dy  images img ram    expl          entry               sides  behaviour
    {15,  1,    0,  1,  kA,  0,  kLoud,  kB,           Entry::top,         false, a0},
    {15,  1,    0,  2,  kA,  2,  kQuiet, kB,           Entry::top,         false, a1},
    {25,  1,    0,  1,  kA,  3,  kNone,  kB,           Entry::top,         false, a2},
    {40,  1,    0,  1,  kA,  4,  kLoud,  kB,           Entry::top,         false, a3},
    {40,  1,    0,  1,  kA,  5,  kLoud,  kB,           Entry::top,         false, a4},
    {25,  1,    0,  0,  kA,  6,  kNone,  kB,           Entry::top,         false, a5},
    {40,  1,    1,  1,  kS,  1,  kLoud,  kB,           Entry::top,         false, zigzag},
    {40,  1,    0,  0,  kA,  8,  kLoud,  kB,           Entry::top,         false, a7},
    {15,  1,    0,  0,  kS,  0,  kNone,  kB,           Entry::top,         false, a8},
    {15,  1,    0,  2,  kS,  2,  kLoud,  kB,           Entry::top,         false, a9},
    {15,  1,    0,  2,  kS,  2,  kLoud,  kB,           Entry::top,         false, a10},
    {25,  1,   -1,  0,  kS,  4,  kLoud,  kB,           Entry::fromRight,   false, a11},
    {25,  1,    1,  0,  kS,  5,  kLoud,  kB,           Entry::fromLeft,    false, a11},
    {125, 3,    0,  1,  kS,  6,  kLoud,  kExplosionA,  Entry::top,         false, aimedPatrol},
};

// The side-entry rows must pair their entry with a dx that leads into the page: -3 from the right,
// 3 from the left.
constexpr EnemyKind kGroupB[] = {
    {80,  2,    0,  2,  kA,  0,  kQuiet, kB,           Entry::top,              false, wander},
    {15,  1,    0,  1,  kA,  1,  kQuiet, kB,           Entry::top,              false, straight2},
    {40,  1,   -3,  0,  kA,  3,  kQuiet, kB,           Entry::fromRightShifted, true,  straight2},
    {40,  1,    3,  0,  kA,  2,  kQuiet, kB,           Entry::fromLeftShifted,  true,  straight2},
    {40,  2,    0,  2,  kA,  4,  kQuiet, kB,           Entry::top,              false, straight2},
    {20,  2,    0,  2,  kA,  5,  kQuiet, kB,           Entry::top,              false, straight2},
    {80,  2,    0,  1,  kA,  6,  kQuiet, kB,           Entry::top,              false, b6},
    {80,  1,    0,  1,  kA,  7,  kQuiet, kB,           Entry::top,              false, hoverAndFire},
};

constexpr EnemyKind kGroupC[] = {
    {20,  1,    0,  2,  kA,  1,  kQuiet, kB,           Entry::top,              false, straight2},
    {115, 1,    0,  1,  kS,  3,  kQuiet, kB,           Entry::top,              false, c1},
    {110, 3,    0,  1,  kS,  1,  kQuiet, kB,           Entry::top,              false, c2},
    {40,  1,   -3,  0,  kA,  3,  kQuiet, kB,           Entry::fromRightShifted, true,  straight2},
    {40,  1,    3,  0,  kA,  2,  kQuiet, kB,           Entry::fromLeftShifted,  true,  straight2},
    {90,  2,    0,  2,  kA,  0,  kQuiet, kB,           Entry::top,              false, wander},
    {150, 3,    0,  1,  kS,  4,  kLoud,  kExplosionA,  Entry::top,              false, aimedPatrol},
    {80,  1,    1,  1,  kS,  2,  kLoud,  kB,           Entry::top,              false, zigzag},
    {105, 2,    0,  1,  kS,  5,  kLoud,  kB,           Entry::top,              false, c8},
};
// clang-format on

constexpr std::array<std::span<const EnemyKind>, 3> kGroups = {kGroupA, kGroupB, kGroupC};

// Which group serves a level; -1 for levels without enemies.
int groupOf(int level) {
  if (level >= 0 && level <= 2) return 0;
  if (level == 3) return 1;
  if (level == 4) return 2;
  return -1;
}

// The steps every kind takes before its own behaviour; false when the enemy
// was found destroyed and does nothing more this frame.
bool enemySkeleton(Actor* a, const EnemyKind& k) {
  // At or below 0: a ram and a shot in one frame must not leave it alive.
  if (a->hitPoints <= 0) {
    playEffect(kEffectKill);
    // Removal waits for the next think call; until then the enemy stays in its table.
    a->think = dieScored;
    spawnExplosion(a->x, a->y, k.explosion);
    return false;
  }
  if (k.ram != Ram::none && !play.invulnerable && touchesShip(a)) {
    if (k.ram == Ram::loud) playEffect(kEffectHit);
    // The ram is settled at the next think call, where zero hit points lead to the scored death
    // above.
    a->hitPoints = 0;
    spawnExplosion(a->x, a->y, k.explosion);
    // Makes the ship invulnerable, so another enemy touching it in the same frame takes no second
    // life.
    shipHit();
  }
  // The page is 240 rows high, so the enemy is 30 pixels below it; leaving this way earns no
  // points.
  if (a->y > pageTop() + 270) a->think = dieUnscored;
  // Side entries start at exactly -40 or 350, which is not beyond these limits, so they survive
  // their first frame.
  if (k.leavesAtSides && (a->x < -40 || a->x > 350)) a->think = dieUnscored;
  return true;
}

// A think routine receives nothing but the actor, so the group and row are fixed at compile time.
template <int G, int K>
void enemyThink(Actor* a) {
  const EnemyKind& k = kGroups[G][K];
  if (enemySkeleton(a, k)) k.behave(a);
}

// Expands to enemyThink<G, 0>, enemyThink<G, 1> and so on, so entry K serves row K.
template <int G, size_t... K>
constexpr auto thinksOf(std::index_sequence<K...>) {
  return std::array<ThinkRoutine, sizeof...(K)>{&enemyThink<G, K>...};
}

// The lengths come from the tables, so a new row gets its think routine without a change here.
constexpr auto kThinksA = thinksOf<0>(std::make_index_sequence<std::size(kGroupA)>());
constexpr auto kThinksB = thinksOf<1>(std::make_index_sequence<std::size(kGroupB)>());
constexpr auto kThinksC = thinksOf<2>(std::make_index_sequence<std::size(kGroupC)>());
// Must list the groups in the same order as kGroups, because spawnEnemy uses one index for both.
constexpr std::array<std::span<const ThinkRoutine>, 3> kThinks = {kThinksA, kThinksB, kThinksC};

struct BulletType {
  int16_t dx, dy;
  int8_t image;
};
// Indexed by the type given to spawnBullet; types 0 and 1 differ only in their picture.
constexpr BulletType kBulletTypes[] = {{0, 3, 0}, {0, 3, 1}, {3, 3, 1}, {-3, 3, 1}};

}  // namespace

int enemyKindCount(int level) {
  int g = groupOf(level);
  return g < 0 ? 0 : static_cast<int>(kGroups[g].size());
}

void spawnEnemy(int16_t x, int16_t yShift, int kind) {
  int g = groupOf(play.levelIndex);
  if (g < 0 || kind < 0 || kind >= static_cast<int>(kGroups[g].size())) return;
  // Refused before allocating, so addToEnemyTable at the end has room and no enemy ends up in the
  // list alone.
  if (actors.enemyCount >= kTableSize) return;
  Actor* a = newActor();
  if (a == nullptr) return;
  const EnemyKind& k = kGroups[g][kind];
  int16_t top = pageTop();
  a->x = x;
  a->y = static_cast<int16_t>(top - 40);
  switch (k.entry) {
    case Entry::top:
      break;
    case Entry::fromRight:
      a->x = 350;
      a->y = top;
      break;
    case Entry::fromLeft:
      a->x = -40;
      a->y = top;
      break;
    case Entry::fromRightShifted:
      a->x = 350;
      // With the page top at 1600, a yShift of 60 places the enemy at y 1660; the script's x is
      // not used.
      a->y = static_cast<int16_t>(top + yShift);
      break;
    case Entry::fromLeftShifted:
      a->x = -40;
      a->y = static_cast<int16_t>(top + yShift);
      break;
  }
  a->dx = k.dx;
  a->dy = k.dy;
  a->timerA = a->timerB = a->timerC = 0;
  a->frame = 0;
  a->scoreValue = k.score;
  a->hitPoints = k.hits;
  a->sprite = enemyImage(k.images, k.image);
  a->think = kThinks[g][kind];
  appendActor(a);
  addToEnemyTable(a);
}

void spawnBullet(const Actor* enemy, int type) {
  // fireEvery has already reset its timer by now, so a refused bullet is not retried until the
  // next interval.
  if (actors.liveBullets >= kMaxBullets) return;
  if (type < 0 || type >= static_cast<int>(std::size(kBulletTypes))) return;
  Actor* b = newActor();
  if (b == nullptr) return;
  const BulletType& t = kBulletTypes[type];
  b->x = static_cast<int16_t>(enemy->x + 9);
  b->y = static_cast<int16_t>(enemy->y + 3);
  b->dx = t.dx;
  b->dy = t.dy;
  b->timerA = 0;
  b->sprite = images.bulletImages[t.image];
  b->think = bulletThink;
  appendActor(b);
  // Balanced by dieBullet, which takes one off again.
  actors.liveBullets += 1;
}

void bulletThink(Actor* b) {
  // Bullets pass through an invulnerable ship without being used up.
  if (!play.invulnerable && touchesShip(b)) {
    playEffect(kEffectHit);
    b->think = dieBullet;
    shipHit();
  }
  int16_t left = static_cast<int16_t>(view.pageColumn * 16);
  int16_t top = pageTop();
  if (b->x < left - 20 || b->x > left + 330 || b->y < top - 10 || b->y > top + 215) {
    // A bullet that also hit the ship this frame just gets the same routine again, so the live
    // count drops once.
    b->think = dieBullet;
  }
  if (tickStep(b->timerA, 1)) {
    b->y += b->dy;
    b->x += b->dx;
  }
}

}  // namespace kelvo
