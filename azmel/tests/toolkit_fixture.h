#pragma once
// Shared set-up of the toolkit tests: a headless 640 x 480 screen and a
// scripted keyboard and mouse in place of the platform's.
#include <bgi/graphics.h>
#include <gtest/gtest.h>
#include <vpc/lifecycle.h>
#include <vpc/video.h>

#include <array>
#include <cstdlib>
#include <deque>
#include <stdexcept>
#include <vector>

#include "bgi_test/screen.h"
#include "graphics_startup.h"
#include "input_source.h"
#include "pointer.h"

namespace toolkit_test {

using namespace azmel;

// Thrown when the code under test waits for input the script does not hold.
struct OutOfInput : std::runtime_error {
  OutOfInput() : std::runtime_error("the code waited for more input than the test gave") {}
};

struct Event {
  enum Kind { key, click, move } kind;
  uint8_t ascii = 0, scan = 0;
  int button = 0, x = 0, y = 0;
};

struct FakeInput {
  bool mouse = false;
  std::deque<Event> events;
  int x = 320, y = 240;
  int idleCalls = 0;

  void applyMoves() {
    while (!events.empty() && events.front().kind == Event::move) {
      x = events.front().x;
      y = events.front().y;
      events.pop_front();
    }
  }
};

inline FakeInput& fake() {
  static FakeInput f;
  return f;
}

inline bool fakeKeyReady() {
  fake().applyMoves();
  return !fake().events.empty() && fake().events.front().kind == Event::key;
}
inline vpc::Keystroke fakeReadKey() {
  if (!fakeKeyReady()) throw OutOfInput();
  Event e = fake().events.front();
  fake().events.pop_front();
  return {e.ascii, e.scan};
}
inline bool fakeMouseReset(int* buttons) {
  if (buttons) *buttons = fake().mouse ? 2 : 0;
  return fake().mouse;
}
inline void fakeMouseShow() {}
inline void fakeMouseHide() {}
inline void fakeMousePosition(int* x, int* y, int* buttons) {
  fake().applyMoves();
  *x = fake().x;
  *y = fake().y;
  *buttons = 0;
}
inline void fakeMouseSetPosition(int x, int y) {
  fake().x = x;
  fake().y = y;
}
inline int fakeMousePresses(int button, int* count, int* x, int* y) {
  FakeInput& f = fake();
  f.applyMoves();
  *count = 0;
  if (!f.events.empty() && f.events.front().kind == Event::click &&
      f.events.front().button == button) {
    f.x = f.events.front().x;
    f.y = f.events.front().y;
    f.events.pop_front();
    *count = 1;
  }
  *x = f.x;
  *y = f.y;
  return 0;
}
inline int fakeMouseReleases(int, int* count, int* x, int* y) {
  *count = 0;
  *x = fake().x;
  *y = fake().y;
  return 0;
}
inline void fakeIdle() {
  fake().applyMoves();
  // Nothing left that could end a wait: the code would wait for ever.
  if (fake().events.empty() || ++fake().idleCalls > 1000) throw OutOfInput();
}

inline const InputSource kFakeSource = {
    fakeKeyReady,      fakeReadKey,          fakeMouseReset,   fakeMouseShow,     fakeMouseHide,
    fakeMousePosition, fakeMouseSetPosition, fakeMousePresses, fakeMouseReleases, fakeIdle};

// Keystrokes of the script.
inline Event key(char c) {
  return {Event::key, static_cast<uint8_t>(c), 0};
}
inline Event scan(uint8_t s) {
  return {Event::key, 0, s};
}
inline Event click(int x, int y, int button = 0) {
  return {Event::click, 0, 0, button, x, y};
}
inline Event moveTo(int x, int y) {
  return {Event::move, 0, 0, 0, x, y};
}

// Scan codes of the keypad with Num Lock off.
enum : uint8_t {
  kUp = 72,
  kDown = 80,
  kLeft = 75,
  kRight = 77,
  kHome = 71,
  kPgUp = 73,
  kEnd = 79,
  kPgDn = 81,
  kIns = 82,
  kDel = 83,
  kF1 = 59
};

using bgi_test::Screen;
using bgi_test::snapshot;

// The headless screen in graphics mode with the platform's input replaced.
class ToolkitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static bool started = [] {
      setenv("VPC_HEADLESS", "1", 1);
      vpc::init("azmel tests");
      return true;
    }();
    (void)started;
    fake() = FakeInput{};
    setInputSource(&kFakeSource);
    ASSERT_EQ(bgi_test::open_screen(), bgi::grOk);
    detectEgaVga();
  }
  void TearDown() override { setInputSource(nullptr); }

  void script(std::initializer_list<Event> events) {
    for (const Event& e : events) fake().events.push_back(e);
  }
  // A fresh pointer object initialised on the fake devices.
  PointerDevice& freshPointer(bool mouse) {
    fake().mouse = mouse;
    pointer.reset();
    PointerDevice& p = createPointer();
    p.initPointer();
    return p;
  }
};

}  // namespace toolkit_test
