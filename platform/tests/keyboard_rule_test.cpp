// Which held modifiers count: for the BIOS keystrokes, and for the window's own
// hotkey (Alt+Enter), around a program's capture of the keys.
#include <gtest/gtest.h>

#include "keyboard_state.h"
#include "vpc/clock.h"
#include "vpc/keyboard.h"
#include "vpc/lifecycle.h"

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

// A key pressed and released between two reads (a tap with no hold time) reads
// as held once, and only for a short while: it must not act on the next screen.
TEST_F(KeyboardRule, ATapReadsAsHeldOnceAndOnlyUntilTheSecondWait) {
  struct Case {
    const char* what;
    bool read_while_down;  // a read saw the press
    int waits;             // the program's waits between release and read
    bool held;             // the read after them
  } cases[] = {
      {"read at once", false, 0, true},
      {"after one wait", false, 1, true},
      {"after two waits: gone", false, 2, false},
      {"a press already seen held is no tap", true, 0, false},
  };
  for (const Case& c : cases) {
    key_held_only(kScanF2, true);
    if (c.read_while_down) {
      EXPECT_TRUE(key_held(kScanF2)) << c.what;
    }
    key_held_only(kScanF2, false);
    for (int i = 0; i < c.waits; ++i) {
      if (i % 2)
        wait_ticks(1);
      else
        idle(1);
    }
    EXPECT_EQ(key_held(kScanF2), c.held) << c.what;
    EXPECT_FALSE(key_held(kScanF2)) << c.what << ": once only";
  }
}

TEST_F(KeyboardRule, LetterCommandsGoByTheLayoutsLetter) {
  // The key at QWERTY's A gives Q on AZERTY, and the one at QWERTY's Q gives A.
  key_letter(kScanA, 'q');
  key_letter(kScanQ, 'A');
  key_held_only(kScanA, true);
  EXPECT_TRUE(letter_held('q'));
  EXPECT_TRUE(letter_held('Q'));
  EXPECT_FALSE(letter_held('a'));
  EXPECT_TRUE(key_held(kScanA)) << "the position is still the position";
  key_held_only(kScanA, false);
  key_held_only(kScanQ, true);
  EXPECT_TRUE(letter_held('a'));
  EXPECT_FALSE(letter_held('q'));
  key_held_only(kScanQ, false);
  // A key that gives no letter on this layout answers for none.
  key_letter(kScanM, ',');
  key_held_only(kScanM, true);
  EXPECT_FALSE(letter_held('m'));
  key_held_only(kScanM, false);
  for (uint8_t scan : {kScanA, kScanQ, kScanM}) key_letter(scan, char(key_by_scan(scan)->normal));
  release_all_keys();
}
