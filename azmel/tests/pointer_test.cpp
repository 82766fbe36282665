// The pointer object: keypad emulation and the mouse-driver path.
#include "pointer.h"

#include "toolkit_fixture.h"

using namespace azmel;

using namespace toolkit_test;

namespace {

class PointerTest : public ToolkitTest {};

TEST_F(PointerTest, EmulationStartsAtTheCentreWithItsArrowDrawn) {
  PointerDevice& p = freshPointer(false);
  EXPECT_FALSE(p.mousePresent);
  EXPECT_EQ(p.pointerX, 319);
  EXPECT_EQ(p.pointerY, 239);
  EXPECT_EQ(p.limitRight, 638);
  EXPECT_EQ(p.limitBottom, 478);
  EXPECT_EQ(p.moveStep, 25);
  EXPECT_TRUE(p.pointerDrawn);
  // Arrow: the black edge lines are drawn last, white fills the inside.
  EXPECT_EQ(bgi::get_pixel(319 + 1, 239 + 1), bgi::kBlack);
  EXPECT_EQ(bgi::get_pixel(319 + 2, 239 + 2), bgi::kWhite);
  EXPECT_EQ(bgi::get_pixel(319 + 11, 239 + 11), bgi::kWhite);
  EXPECT_EQ(bgi::get_pixel(319 + 12, 239 + 12), bgi::kBlack)
      << "outside the arrow the screen is untouched";
}

TEST_F(PointerTest, HidingRestoresExactlyTheCoveredPixels) {
  // A busy background so that a wrong restore shows.
  for (int y = 0; y < 480; y += 3) {
    bgi::set_color(y % 16);
    bgi::line(0, y, 639, 479 - y);
  }
  Screen before = snapshot();
  PointerDevice& p = freshPointer(false);
  EXPECT_NE(snapshot(), before);
  p.hidePointer();
  EXPECT_EQ(snapshot(), before);
  // At the limits the box runs past the screen edge; the drawing is clipped.
  p.showPointer();
  p.movePointer(638, 478);
  EXPECT_TRUE(p.pointerDrawn);
  p.hidePointer();
  EXPECT_EQ(snapshot(), before);
}

TEST_F(PointerTest, KeypadStepsSpeedsAndLimits) {
  struct Case {
    const char* name;
    int startX, startY;
    std::vector<Event> keys;
    int x, y, step;
  };
  const Case cases[] = {
      {"4 five times",
       319,
       239,
       {scan(kLeft), scan(kLeft), scan(kLeft), scan(kLeft), scan(kLeft)},
       194,
       239,
       25},
      {"left stops at 0", 10, 100, {scan(kLeft)}, 0, 100, 25},
      {"right stops at 638", 630, 100, {scan(kRight)}, 638, 100, 25},
      {"up stops at 0", 100, 10, {scan(kUp)}, 100, 0, 25},
      {"down stops at 478", 100, 470, {scan(kDown)}, 100, 478, 25},
      {"7 is up-left", 100, 100, {scan(kHome)}, 75, 75, 25},
      {"9 is up-right", 100, 100, {scan(kPgUp)}, 125, 75, 25},
      {"1 is down-left", 100, 100, {scan(kEnd)}, 75, 125, 25},
      {"3 is down-right", 100, 100, {scan(kPgDn)}, 125, 125, 25},
      {"+ seven times", 319, 239, std::vector<Event>(7, key('+')), 319, 239, 64},
      {"- four times", 319, 239, std::vector<Event>(4, key('-')), 319, 239, 1},
      {"- five times stays 1", 319, 239, std::vector<Event>(5, key('-')), 319, 239, 1},
      {"- then +", 319, 239, {key('-'), key('-'), key('-'), key('-'), key('+')}, 319, 239, 7},
  };
  for (const Case& c : cases) {
    PointerDevice& p = freshPointer(false);
    p.movePointer(c.startX, c.startY);
    for (const Event& e : c.keys) {
      script({e});
      EXPECT_EQ(p.pollInput(leftButton), 0) << c.name;
    }
    EXPECT_EQ(p.pointerX, c.x) << c.name;
    EXPECT_EQ(p.pointerY, c.y) << c.name;
    EXPECT_EQ(p.moveStep, c.step) << c.name;
  }
  // The step rises 25, 31, ... and is capped at 64.
  PointerDevice& p = freshPointer(false);
  std::vector<int> steps;
  for (int i = 0; i < 8; ++i) {
    script({key('+')});
    p.pollInput(leftButton);
    steps.push_back(p.moveStep);
  }
  EXPECT_EQ(steps, (std::vector<int>{31, 37, 43, 49, 55, 61, 64, 64}));
  steps.clear();
  freshPointer(false);
  for (int i = 0; i < 5; ++i) {
    script({key('-')});
    pointer->pollInput(leftButton);
    steps.push_back(pointer->moveStep);
  }
  EXPECT_EQ(steps, (std::vector<int>{19, 13, 7, 1, 1}));
}

TEST_F(PointerTest, InsAndDelAreTheButtons) {
  PointerDevice& p = freshPointer(false);
  // Every Ins is a left click, pressing and releasing alike.
  script({scan(kIns), scan(kIns)});
  EXPECT_EQ(p.waitInput(leftButton), -1);
  EXPECT_TRUE(p.leftDown);
  EXPECT_EQ(p.waitInput(leftButton), -1);
  EXPECT_FALSE(p.leftDown);

  // Del while the left button is asked for is counted, not reported.
  script({scan(kDel)});
  EXPECT_EQ(p.pollInput(leftButton), 0);
  EXPECT_EQ(p.rightPresses, 1);
  EXPECT_TRUE(p.buttonPressed(rightButton));
  EXPECT_FALSE(p.buttonPressed(rightButton));
  script({scan(kDel)});
  EXPECT_EQ(p.pollInput(leftButton), 0);
  EXPECT_EQ(p.rightReleases, 1);

  // Ins while the right button is asked for is counted as a left press.
  script({scan(kIns)});
  EXPECT_FALSE(p.buttonPressed(rightButton));
  EXPECT_EQ(p.leftPresses, 1);
  EXPECT_TRUE(p.buttonPressed(eitherButton));
  // Either button takes Del at once.
  script({scan(kDel)});
  EXPECT_TRUE(p.buttonPressed(eitherButton));
}

TEST_F(PointerTest, OtherKeysPassThroughTheEmulation) {
  PointerDevice& p = freshPointer(false);
  script({key('q'), scan(kF1)});
  EXPECT_EQ(p.waitInput(leftButton), 'q');
  EXPECT_EQ(p.waitInput(leftButton), kF1 * 256);
  // buttonPressed reads and drops a key that is not a button.
  script({key('x')});
  EXPECT_FALSE(p.buttonPressed(leftButton));
  EXPECT_TRUE(fake().events.empty());
  EXPECT_EQ(p.pollInput(leftButton), 0) << "nothing waiting";
}

TEST_F(PointerTest, DriverPathHandsOutExtendedKeysInTwoCalls) {
  PointerDevice& p = freshPointer(true);
  EXPECT_TRUE(p.mousePresent);
  script({scan(kRight)});
  EXPECT_EQ(p.pollInput(leftButton), 0);
  EXPECT_EQ(p.pollInput(leftButton), 77);
  script({scan(kLeft), key('b')});
  EXPECT_EQ(p.waitInput(leftButton), 75);
  EXPECT_EQ(p.waitInput(leftButton), 'b');
  script({click(130, 460)});
  EXPECT_EQ(p.waitInput(leftButton), -1);
  int x = 0, y = 0;
  p.readPointerPosition(x, y);
  EXPECT_EQ(x, 130);
  EXPECT_EQ(y, 460);
  // A right click counts for the right and either button, not the left.
  script({click(1, 1, 1)});
  EXPECT_FALSE(p.buttonPressed(leftButton));
  EXPECT_TRUE(p.buttonPressed(eitherButton));
}

TEST_F(PointerTest, PointInRectIncludesItsEdges) {
  EXPECT_TRUE(PointerDevice::pointInRect(120, 450, 520, 480, 120, 480));
  EXPECT_TRUE(PointerDevice::pointInRect(120, 450, 520, 480, 520, 450));
  EXPECT_FALSE(PointerDevice::pointInRect(120, 450, 520, 480, 119, 460));
  EXPECT_FALSE(PointerDevice::pointInRect(120, 450, 520, 480, 300, 481));
}

TEST_F(PointerTest, ShowAndHideLeaveTheDrawingStateAlone) {
  PointerDevice& p = freshPointer(false);
  bgi::set_viewport(93, 140, 548, 396, true);
  bgi::set_color(bgi::kYellow);
  bgi::move_to(12, 34);
  p.hidePointer();
  p.showPointer();
  bgi::ViewPort v;
  bgi::get_view_settings(&v);
  EXPECT_EQ(v.left, 93);
  EXPECT_EQ(v.bottom, 396);
  EXPECT_TRUE(v.clip);
  EXPECT_EQ(bgi::get_x(), 12);
  EXPECT_EQ(bgi::get_y(), 34);
  EXPECT_EQ(bgi::get_color(), bgi::kYellow);
}

}  // namespace
