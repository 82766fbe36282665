#pragma once
// The board-game screens on the headless screen with scripted input: a board
// of one colour, the disk's award table, tokens on square 1.
#include "answers.h"
#include "award_fixture.h"
#include "board.h"
#include "game_state.h"
#include "questions.h"
#include "random_numbers.h"
#include "setup_screen.h"
#include "toolkit_fixture.h"

namespace game_test {

using namespace azmel;

inline uint32_t stillClock() {
  return 777;
}

class GameScreenTest : public toolkit_test::ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    freshPointer(true);
    pointer->hidePointer();
    ASSERT_EQ(loadRealTable(), kRecordCount);
    setTimeOfDaySource(stillClock);
    seedRandom(2024);
    bgi::set_viewport(0, 0, 639, 479, true);
    bgi::set_fill_style(bgi::kSolidFill, bgi::kDarkGray);
    bgi::bar(0, 0, 639, 479);
    play = {};
    setUpGame();  // no azmel.ini where the tests run: the defaults
    settings.playerCount = 2;
    settings.soundEffectsOn = false;
    settings.trueFalseMode = false;
    saveStartSquareBackgrounds();
    fillCategoryNames();
    for (int p = 1; p <= settings.playerCount; ++p) drawToken(p);
    bgi::set_viewport(93, 140, 548, 396, true);
  }
  void TearDown() override {
    setTimeOfDaySource(nullptr);
    ToolkitTest::TearDown();
  }
  // Colour of a screen pixel whatever the viewport.
  static int screenPixel(int x, int y) {
    bgi::ViewPort vp;
    bgi::get_view_settings(&vp);
    return bgi::get_pixel(x - vp.left, y - vp.top);
  }
};

}  // namespace game_test
