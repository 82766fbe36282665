#pragma once
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/actor.h"
#include "engine/ship.h"
#include "engine/tile_map.h"
#include "services_double.h"

using namespace kelvo;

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
    services_double::reset();
    play = {};
    play.randomSeed = 1234;
    playClock = {};
    settings = {};
    settings.joystickOff = 1;
    controls = {};
    actors = {};
    images = {};
    view = {};
    view.fineX = 16;
    view.pageRow = kPageTop / 16;
    view.fineY = kViewTop - kPageTop;

    for (Sprite& s : pool) {
      s.width = 16;
      s.height = 16;
    }
    int next = 0;
    auto fill = [&](Sprite** set, int n) {
      for (int i = 0; i < n; ++i) set[i] = &pool[next++];
    };
    fill(images.shipImages, 3);
    fill(images.livesDigitImages, 9);
    fill(images.hudImages, 3);
    fill(images.bannerImages, 9);
    fill(images.explosionAImages, 7);
    fill(images.spareImages, 3);
    fill(images.enemyImages, 9);
    fill(images.bulletImages, 2);
    fill(images.explosionBImages, 5);
    fill(images.secondEnemyImages, 7);

    shipSprite.width = 24;
    shipSprite.height = 20;
    actors.playerShip = &ship;
    actors.levelBanner = &banner;
    actors.scorePanel = &panel;
    actors.hudImageA = &hudA;
    actors.hudImageB = &hudB;
    actors.livesDigit = &digit;
    ship.sprite = &shipSprite;
    // Far from where the tests spawn enemies.
    ship.x = 300;
    ship.y = kPageTop + 200;
  }

  void TearDown() override {
    clearLevelActors();
    actors = {};
  }

  static std::vector<Actor*> listed() {
    std::vector<Actor*> v;
    for (Actor* a = actors.actorHead; a != nullptr; a = a->next) v.push_back(a);
    return v;
  }
  static bool inList(const Actor* x) {
    for (Actor* a = actors.actorHead; a != nullptr; a = a->next)
      if (a == x) return true;
    return false;
  }
  // Runs an actor's think routine n times (stops early if it removed itself).
  static void think(Actor* a, int n = 1) {
    for (int i = 0; i < n && inList(a); ++i) a->think(a);
  }
  // One pass over the whole list, reading each successor first.
  static void thinkAll() {
    for (Actor* a = actors.actorHead; a != nullptr;) {
      Actor* next = a->next;
      a->think(a);
      a = next;
    }
  }
};
