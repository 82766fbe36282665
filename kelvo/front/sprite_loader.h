#pragma once
#include "engine/actor.h"

// The flat sprite table that the level's sprite list fills; the image sets
// (declared with the actor model) are fixed slices of it.

inline constexpr int kMaxSprites = 110;
inline constexpr int kMinSprites = 57;

extern Sprite* spriteTable[kMaxSprites];
extern int spriteCount;

// first: create the sprite records (once, at start-up); later loads reuse them.
void loadSprites(bool first);
