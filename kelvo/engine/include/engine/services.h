#pragma once

namespace kelvo {

// What play needs from the program around it: sound, lettering, the level's
// file names and the way out. The engine declares them and the front end
// defines them, so that the engine never includes the front end.

// The four sampled effects.
enum Effect : int { kEffectShot = 0, kEffectKill = 1, kEffectHit = 2, kEffectBonus = 3 };
// Plays only when sound is on and the effect's sample loaded.
void playEffect(Effect effect);
// F2 in play: off always works, on only with a card.
void toggleSound();

// Bitmap text in the current colour. Positions are page-memory pixels; y is
// the text's bottom row.
void drawText(const char* text, int x, int y);
// Centred between x1 and x2 on row y.
void drawTextCentred(const char* text, int x1, int x2, int y);
// Blanks both pages for a screen of text.
void clearScreen();

// The six file names of a level, in the order game.dat lists them.
enum LevelName : int {
  kNameMap = 0,
  kNameBackgroundTiles = 1,
  kNameTileAttributes = 2,
  kNameForegroundTiles = 3,
  kNameUnused = 4,
  kNameSpriteList = 5,
};
// The current level's file of that kind.
const char* levelFileName(LevelName name);

// Stores the message (cut to 49 characters) and ends the program.
[[noreturn]] void fatalExit(const char* message);
// fatalExit with "%s not found" for that file name.
[[noreturn]] void fatalNotFound(const char* file);

}  // namespace kelvo
