// Which held modifiers count: for the BIOS keystrokes, and for the window's own
// hotkey (Alt+Enter), around a program's capture of the keys.
#include <gtest/gtest.h>

#include "keyboard_state.h"
#include "vpc/keyboard.h"

namespace {

using namespace vpc;
using namespace vpc::detail;

struct Counted {
  bool bios;
  bool hotkey;
};

Counted alt_counts() {
  return {bios_modifiers({false, false, true}).alt, hotkey_modifiers({false, false, true}).alt};
}

class KeyboardRule : public ::testing::Test {
 protected:
  void TearDown() override {
    set_key_capture(false);
    release_all_keys();
  }
};

TEST_F(KeyboardRule, AltCountsByWhenItWasPressed) {
  struct Case {
    const char* what;
    bool pressed_while_captured;
    bool capture_ends_while_held;
    Counted counted;
  } cases[] = {
      // Nothing captured (azmel, picshow): Alt modifies and makes the hotkey.
      {"plain", false, false, {true, true}},
      // Pressed on a captured screen (kelvo's title or play): the program's
      // handler took it, but the window's hotkey is the window's.
      {"pressed while captured", true, false, {false, true}},
      // Fire held from play into the quit dialog or the name entry: neither.
      {"held into a dialog", true, true, {false, false}},
  };
  for (const Case& c : cases) {
    release_all_keys();
    set_key_capture(c.pressed_while_captured);
    key_held_only(kScanAlt, true);
    if (c.capture_ends_while_held) set_key_capture(false);
    const Counted got = alt_counts();
    EXPECT_EQ(got.bios, c.counted.bios) << c.what;
    EXPECT_EQ(got.hotkey, c.counted.hotkey) << c.what;
    set_key_capture(false);
  }
}

TEST_F(KeyboardRule, ReleasedAndPressedAgainAltCountsAgain) {
  set_key_capture(true);
  key_held_only(kScanAlt, true);
  set_key_capture(false);
  key_held_only(kScanAlt, false);
  key_held_only(kScanAlt, true);
  const Counted got = alt_counts();
  EXPECT_TRUE(got.bios);
  EXPECT_TRUE(got.hotkey);
}

}  // namespace
