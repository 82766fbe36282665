#pragma once
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/actor.h"
#include "engine/ship.h"
#include "engine/tile_map.h"
#include "front/startup.h"

// Play state for rule tests: every image set filled with distinct 16 x 16
// sprites, the ship, banner and score panel as fixed actors, and a view well
// inside a tall map (pageTop 1600, viewTop 1616, viewLeft 16). One tick a frame.
class PlayTest : public ::testing::Test {
 protected:
  static constexpr int16_t kPageTop = 1600;
  static constexpr int16_t kViewTop = 1616;
  static constexpr int16_t kViewLeft = 16;

  std::array<Sprite, 64> pool{};
  Sprite shipSprite{};
  Actor ship{}, banner{}, panel{}, hudA{}, hudB{}, digit{};

  void SetUp() override {
    for (Sprite& s : pool) {
      s.width = 16;
      s.height = 16;
    }
    int next = 0;
    auto fill = [&](Sprite** set, int n) {
      for (int i = 0; i < n; ++i) set[i] = &pool[next++];
    };
    fill(shipImages, 3);
    fill(livesDigitImages, 9);
    fill(hudImages, 3);
    fill(bannerImages, 9);
    fill(explosionAImages, 7);
    fill(spareImages, 3);
    fill(enemyImages, 9);
    fill(bulletImages, 2);
    fill(explosionBImages, 5);
    fill(secondEnemyImages, 7);

    shipSprite.width = 24;
    shipSprite.height = 20;
    playerShip = &ship;
    levelBanner = &banner;
    scorePanel = &panel;
    hudImageA = &hudA;
    hudImageB = &hudB;
    livesDigit = &digit;
    ship.sprite = &shipSprite;
    // Far from where the tests spawn enemies.
    ship.x = 300;
    ship.y = kPageTop + 200;

    actorHead = actorTail = nullptr;
    enemyCount = bonusCount = liveShots = liveBullets = 0;
    score = 0;
    lives = 5;
    levelIndex = 0;
    waveClock = 0;
    invulnerable = false;
    blinkCount = 0;
    bulletsFired = bulletsMissed = 0;
    elapsedTicks = 1;
    randomSeed = 1234;
    fireAccumulator = 0;
    joystickOff = 1;
    joyRestX = joyRestY = 128;
    pageColumn = 0;
    fineX = 16;
    pageRow = kPageTop / 16;
    fineY = kViewTop - kPageTop;
    scrollFlag = false;
  }

  void TearDown() override {
    clearLevelActors();
    actorHead = actorTail = nullptr;
    for (Actor*& a : enemyTable) a = nullptr;
    for (Actor*& a : bonusTable) a = nullptr;
  }

  static std::vector<Actor*> listed() {
    std::vector<Actor*> v;
    for (Actor* a = actorHead; a != nullptr; a = a->next) v.push_back(a);
    return v;
  }
  static bool inList(const Actor* x) {
    for (Actor* a = actorHead; a != nullptr; a = a->next)
      if (a == x) return true;
    return false;
  }
  // Runs an actor's think routine n times (stops early if it removed itself).
  static void think(Actor* a, int n = 1) {
    for (int i = 0; i < n && inList(a); ++i) a->think(a);
  }
  // One pass over the whole list, reading each successor first.
  static void thinkAll() {
    for (Actor* a = actorHead; a != nullptr;) {
      Actor* next = a->next;
      a->think(a);
      a = next;
    }
  }
};
