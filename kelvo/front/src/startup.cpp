/*
 * Brings the game from program start through the title menu into the endless level loop, and takes
 * it down again. startUp must run before gameLoop: it loads data, sets up screen, sound and
 * keyboard, and returns once the player chooses to play. Q on the title, the platform's exit
 * handler and fatal errors meet in shutdown, which saves and releases things according to flags in
 * shared state and does not return.
 */
#include "front/startup.h"

#include <filekit/files.h>
#include <gfxkit/gfx.h>
#include <vpc/clock.h>
#include <vpc/keyboard.h>
#include <vpc/lifecycle.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/actor.h"
#include "engine/data_files.h"
#include "engine/ship.h"
#include "engine/tile_map.h"
#include "front/end_screens.h"
#include "front/game_data.h"
#include "front/help_pages.h"
#include "front/high_scores.h"
#include "front/pad_controls.h"
#include "front/sound_effects.h"
#include "front/sprite_loader.h"
#include "front/user_settings.h"

namespace kelvo {

Session session;

namespace {

constexpr int kPanelBuffer = 6720;

// Never returns null, because fatalExit ends the program.
Actor* allocateFixedActor() {
  Actor* a = newActor();
  if (a == nullptr) fatalExit("Out of sprite memory.");
  return a;
}

void allocateFixedActors() {
  actors.playerShip = allocateFixedActor();
  actors.hudImageA = allocateFixedActor();
  actors.livesDigit = allocateFixedActor();
  actors.hudImageB = allocateFixedActor();
  actors.levelBanner = allocateFixedActor();
  actors.scorePanel = allocateFixedActor();
  auto* bitmap = static_cast<uint8_t*>(std::calloc(1, kPanelBuffer));
  auto* record = static_cast<Sprite*>(std::calloc(1, sizeof(Sprite)));
  if (bitmap == nullptr || record == nullptr) fatalExit("Out of sprite memory.");
  record->bitmap = bitmap;
  record->width = 100;
  record->height = 42;
  actors.scorePanel->sprite = record;
  actors.scorePanel->think = renderScorePanel;
}

// The window's close button and signals end the program as Q does.
void onPlatformExit() {
  shutdown();
}

}  // namespace

void clearScreen() {
  gfx_set_colour(0);
  gfx_fill_rect(0, 351, 0, 579);
}

// Reads until a poll gives zero for both codes, so a key with only one of them set does not end
// the drain early.
void flushKeys() {
  uint8_t ascii, extended;
  do {
    kbd_poll_key(&ascii, &extended);
  } while (ascii != 0 || extended != 0);
}

void fatalExit(const char* message) {
  // Copied into the session because shutdown prints it later; text too long for the buffer is cut.
  std::snprintf(session.exitMessage, sizeof session.exitMessage, "%s", message);
  session.failed = true;
  shutdown();
}

void fatalNotFound(const char* file) {
  char message[300];
  std::snprintf(message, sizeof message, "%s not found", file);
  fatalExit(message);
}

void shutdown() {
  // Reached when something during the shutdown calls it again, say through fatalExit: it exits at
  // once instead of repeating the saves.
  if (session.shuttingDown) std::exit(vpc::exit_status(session.failed ? 1 : 0));
  session.shuttingDown = true;
  if (scoreBoard.highScoresLoaded) saveHighScores();
  saveUserSettings();
  kbd_install(0);
  gfx_set_mode(3);
  gfx_reset();
  if (session.soundSetUp) exitSound();
  // The message line (empty after a plain quit) goes with the diagnostics, so
  // that a script's output holds nothing but its own and a failure shows.
  // The message may hold a name read from a data file.
  std::fprintf(stderr, "%s\n", filekit::printable(session.exitMessage).c_str());
  setPlayClockRate(0);
  vpc::set_user_tick_handler(nullptr);
  std::exit(vpc::exit_status(session.failed ? 1 : 0));
}

void titleMenu() {
  bool leave = false;
  while (!leave) {
    // Start acts as P here and as Space on the pages, where Space leaves. Each branch switches it
    // before opening its page, and this line switches it back.
    padStartKey(vpc::kScanP);
    // Letters by the player's layout, as the picture names them.
    if (kbd_letter_is_down('r')) {
      padStartKey(vpc::kScanSpace);
      helpPages();
      showPicture("main.pcx", 0);
    }
    if (kbd_letter_is_down('p')) leave = true;
    if (kbd_letter_is_down('q')) shutdown();
    if (kbd_letter_is_down('s')) {
      padStartKey(vpc::kScanSpace);
      highScorePage();
      showPicture("main.pcx", 0);
    }
    if (kbd_letter_is_down('o')) {
      padStartKey(vpc::kScanSpace);
      optionsPage();
      showPicture("main.pcx", 0);
    }
    // Sleeps until the next key event or refresh, so the menu costs no core.
    if (!leave) vpc::idle_until_input();
  }
  padStartKey(vpc::kScanSpace);
}

void startUp() {
  vpc::set_exit_handler(onPlatformExit);
  vpc::set_user_tick_handler(onUserTick);
  setUpPadControls();

  loadLevelList();

  play.levelIndex = 0;
  makeLevelCurrent(0);

  if (joy_init(1) == -1) settings.joystickOff = 1;
  if (settings.joystickOff == 0) takeJoystickRest();

  gfx_set_mode(20);
  gfx_set_page_size(352, 744);
  gfx_set_clip(0, 351, 0, 726);
  play.randomSeed = static_cast<uint16_t>(clock_ticks() & 0x7FFF);

  setupSound();
  // Set even when the sound device failed, because exitSound must still free the loaded samples.
  session.soundSetUp = true;
  showPicture("main.pcx", 0);
  loadHighScores();
  // Installed for titleMenu's polling, taken off while the map and sprites load, then installed
  // again for play.
  kbd_install(1);
  titleMenu();

  kbd_install(0);
  clearScreen();
  loadLevelMap();
  loadSprites(true);

  allocateFixedActors();

  actors.actorHead = actors.actorTail = nullptr;
  play.score = 0;
  play.lives = 5;
  gfx_set_transparent(1);
  kbd_install(1);
  playClock.tickCount = 0;
}

[[noreturn]] void gameLoop() {
  for (;;) {
    // The play clock gets its rate of 8 for the level and goes back to 0 while the next map loads.
    setPlayClockRate(8);
    loadSprites(false);
    startLevel();
    for (;;) {
      runLevel();
      // endOfPlay is asked only when the level was not completed; unless it returns 1, runLevel is
      // called again.
      if (play.levelCompleted || endOfPlay() == 1) break;
    }
    clearLevelActors();
    ++play.levelIndex;
    // With five levels, index 4 steps to 5 and wraps to 0.
    if (play.levelIndex == levels.levelCount) play.levelIndex = 0;
    makeLevelCurrent(play.levelIndex);
    clearScreen();
    setPlayClockRate(0);
    loadLevelMap();
  }
}

}  // namespace kelvo
