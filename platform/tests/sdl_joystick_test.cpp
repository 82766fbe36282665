// The game port fed by an SDL game controller, with SDL's virtual controller
// standing in for a real one: plugged in, moved, pressed, pulled out.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "backends.h"
#include "vpc/vpc.h"

namespace vpc::detail {
namespace {

// Gives each test a newly made SDL backend and removes it afterwards, so that no controller state
// carries over from one test to the next.
class SdlJoystick : public testing::Test {
 protected:
  void SetUp() override {
    // SDL picks its drivers when it initialises, so the dummy ones have to be named before the
    // backend is made.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string err;
    auto b = make_sdl_backend("joystick test", Settings{}, &err);
    ASSERT_NE(b, nullptr) << err;
    install_backend(std::move(b));
  }
  void TearDown() override { install_backend(nullptr); }
};

// A virtual game controller plugged in and opened; nullptr on failure.
SDL_Joystick* plug(int* index) {
  *index =
      SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, SDL_CONTROLLER_BUTTON_MAX, 0);
  return *index >= 0 ? SDL_JoystickOpen(*index) : nullptr;
}

// Lets controller changes arrive. SDL applies virtual axis and button values only at an update, so
// a value read without this step could still be the old one; the rounds of update and wait also
// give plugging and unplugging time to be noticed.
void settle() {
  for (int i = 0; i < 5; ++i) {
    SDL_JoystickUpdate();
    wait_ms(5);
  }
}

TEST_F(SdlJoystick, ControllerIsTheGamePortAndHotPlugs) {
  EXPECT_FALSE(joy_present());
  // The controller type, six axes and full button set let SDL treat the virtual device as a game
  // controller.
  const int index =
      SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  // The test needs its own handle, since the virtual axes and buttons are set through it.
  SDL_Joystick* j = SDL_JoystickOpen(index);
  ASSERT_NE(j, nullptr) << SDL_GetError();
  settle();
  ASSERT_TRUE(joy_present());
  EXPECT_EQ(joy_axis(0), kJoyRest);
  EXPECT_EQ(joy_axis(1), kJoyRest);

  SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_A, 1);
  settle();
  // The signed 16-bit range maps onto 0 to 255: 32767 gives 255 and -32768 gives 0.
  EXPECT_EQ(joy_axis(0), 255);
  EXPECT_EQ(joy_axis(1), 0);
  EXPECT_EQ(joy_buttons(), 1);

  // The D-pad overrides the stick; B is button 2.
  SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
  SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_A, 0);
  SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_B, 1);
  settle();
  // The stick is still pushed fully right, so 0 can only come from the D-pad.
  EXPECT_EQ(joy_axis(0), 0);
  EXPECT_EQ(joy_buttons(), 2);

  SDL_JoystickClose(j);
  SDL_JoystickDetachVirtual(index);
  settle();
  EXPECT_FALSE(joy_present());
  EXPECT_EQ(joy_buttons(), 0);
}

// A button presses the key the program chose at its press until its release,
// even when the choice changes in between; pulled out, the controller lets go.
TEST_F(SdlJoystick, ButtonsPressTheProgramsKeys) {
  EXPECT_FALSE(pad_present());  // asking for the controller starts the controllers too
  int index = -1;
  SDL_Joystick* j = plug(&index);
  ASSERT_NE(j, nullptr) << SDL_GetError();
  settle();
  ASSERT_TRUE(pad_present());
  set_pad_key(PadButton::Start, kScanP);
  bios_flush_keys();
  SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_START, 1);
  settle();
  EXPECT_TRUE(pad_button(PadButton::Start));
  EXPECT_TRUE(key_held(kScanP));
  set_pad_key(PadButton::Start, kScanSpace);
  SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_START, 0);
  settle();
  EXPECT_FALSE(key_held(kScanP));
  EXPECT_FALSE(key_held(kScanSpace));
  Keystroke k{};
  ASSERT_TRUE(bios_peek_key(&k));
  EXPECT_EQ(k.ascii, 'p');

  SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_START, 1);
  settle();
  EXPECT_TRUE(key_held(kScanSpace));
  SDL_JoystickClose(j);
  SDL_JoystickDetachVirtual(index);
  settle();
  EXPECT_FALSE(pad_present());
  EXPECT_FALSE(key_held(kScanSpace));
  set_pad_key(PadButton::Start, 0);
}

// Pulled out in mid-flight (stick pushed, button held), the joystick reads as
// left alone: centred, buttons released. Plugged back in, it reads again.
TEST_F(SdlJoystick, UnpluggedReadsCentredAndReplugResumes) {
  EXPECT_FALSE(joy_present());  // the program asks first: the controllers start
  int index = -1;
  SDL_Joystick* j = plug(&index);
  ASSERT_NE(j, nullptr) << SDL_GetError();
  settle();
  SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_A, 1);
  settle();
  ASSERT_EQ(joy_axis(0), 0);
  ASSERT_EQ(joy_buttons(), 1);

  SDL_JoystickClose(j);
  SDL_JoystickDetachVirtual(index);
  settle();
  EXPECT_FALSE(joy_present());
  EXPECT_EQ(joy_axis(0), kJoyRest);
  EXPECT_EQ(joy_axis(1), kJoyRest);
  EXPECT_EQ(joy_buttons(), 0);

  j = plug(&index);
  ASSERT_NE(j, nullptr) << SDL_GetError();
  settle();
  ASSERT_TRUE(joy_present());
  SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  settle();
  EXPECT_EQ(joy_axis(0), 255);
  EXPECT_EQ(joy_axis(1), kJoyRest);
  SDL_JoystickClose(j);
  SDL_JoystickDetachVirtual(index);
  settle();
}

}  // namespace
}  // namespace vpc::detail
