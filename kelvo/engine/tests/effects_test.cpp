// Which of the four sampled effects the events of play call for, heard through
// the test double of the engine's services.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/bonus.h"
#include "engine/enemies.h"
#include "rules_fixture.h"
#include "services_double.h"

using namespace kelvo;

namespace {

class Effects : public PlayTest {
 protected:
  // A spawn appends, so the tail of the list is the new enemy. levelIndex is set first because it
  // picks the group in which the kind is looked up.
  Actor* enemy(int kind) {
    play.levelIndex = 0;
    spawnEnemy(150, 0, kind);
    return actors.actorTail;
  }
  Actor* bonusAtShip(int type) {
    spawnBonus(ship.x, type);
    Actor* b = actors.actorTail;
    b->y = ship.y;
    return b;
  }
  // The ship goes to the actor and not the reverse, so the actor keeps the place its spawn gave
  // it.
  void onShip(Actor* a) {
    ship.x = a->x;
    ship.y = a->y;
  }
};

TEST_F(Effects, EachEventPlaysItsOwnEffect) {
  const struct {
    const char* event;
    std::function<void()> happen;
    std::vector<Effect> heard;
  } cases[] = {
      {"an enemy shot down",
       [&] {
         Actor* a = enemy(0);
         a->hitPoints = 0;
         think(a);
       },
       {kEffectKill}},
      {"an open bonus taken",
       [&] {
         Actor* b = bonusAtShip(kBonusLife);
         openBonus(b);
         think(b);
       },
       {kEffectBonus}},
      {"a closed bonus touched", [&] { think(bonusAtShip(kBonusLife)); }, {}},
      {"a loud enemy ramming the ship",
       [&] {
         Actor* a = enemy(0);
         onShip(a);
         think(a);
       },
       {kEffectHit}},
      {"a silent enemy ramming the ship",
       [&] {
         Actor* a = enemy(1);
         onShip(a);
         think(a);
       },
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.event);
    // The cases share one test body, so the fixture is rebuilt by hand between them. Otherwise the
    // kill effect of the first case would still be recorded when the second is compared, giving
    // two effects where one is due.
    TearDown();
    SetUp();
    c.happen();
    EXPECT_EQ(services_double::calls().effects, c.heard);
  }
}

}  // namespace
