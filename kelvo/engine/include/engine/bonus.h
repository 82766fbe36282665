#pragma once
#include <cstdint>

#include "engine/actor.h"

namespace kelvo {

enum BonusType : int { kBonusLife = 0, kBonusPoints = 1, kBonusInvincible = 2 };

inline constexpr int16_t kBonusClosedFrame = 5;
inline constexpr int32_t kBonusPointsValue = 500;

// A closed bonus object just above the page; refused when the table is full.
void spawnBonus(int16_t x, int type);
void bonusThink(Actor* a);
// Opens a closed object hit by a shot (frame 6 + type).
void openBonus(Actor* a);

}  // namespace kelvo
