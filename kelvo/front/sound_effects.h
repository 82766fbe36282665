#pragma once
#include <cstdint>

// The four sampled effects and the two sound switches.

enum Effect : int { kEffectShot = 0, kEffectKill = 1, kEffectHit = 2, kEffectBonus = 3 };

extern int16_t soundOff;          // the user's switch
extern int16_t soundUnavailable;  // set for good when set-up failed

// Plays only when both switches are 0 and the effect's sample loaded.
void playEffect(Effect effect);
// F2 in play and S on the options page: off always works, on only with a card.
void toggleSound();
void setupSound();
void exitSound();
