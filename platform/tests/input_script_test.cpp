/*
 * Feeds short script texts to parse_script and checks the events it returns, or the error it
 * reports. A good script must give events sorted by time in microseconds, each with a kind and the
 * fields that kind uses: a key, the numbers a and b, or a name. The size of the list is asserted
 * before fixed positions are read, because a missing event would shift or overrun every index
 * after it. A bad script must return false and leave a line number and a message in the
 * ScriptError.
 */
#include "input_script.h"

#include <gtest/gtest.h>

namespace vpc::detail {
namespace {

using E = ScriptEvent;

TEST(InputScript, ParsesEveryEventKindInTimeOrder) {
  // The press at 2.0 stands before the lines for 1.5 and 1.7, so the result is right only if
  // events are sorted by time. The text also mixes in a trailing comment, a CRLF ending, a blank
  // line, a lower-case key name and a time without a decimal point.
  const std::string text =
      "# a comment line\n"
      "at 2.0 press Esc       # down, then up 0.05 s later\n"
      "at 1.5 down P\n"
      "at 1.7 up p\r\n"
      "\n"
      "at 3.0 mouse 320 240\n"
      "at 3.1 click left\n"
      "at 3.3 down mouse right\n"
      "at 4.0 joy x 255\n"
      "at 4.1 joy button 2 down\n"
      "at 5.0 shot title.png\n"
      "at 6 numlock on\n"
      "at 9.0 close\n";
  std::vector<E> ev;
  ScriptError err;
  ASSERT_TRUE(parse_script(text, &ev, &err)) << err.line << ": " << err.message;
  // Eleven event lines give thirteen events, since press and click each become a down and an up
  // 50000 us apart: the click at 3.1 s gives 3100000 and 3150000.
  const std::pair<uint64_t, E::Kind> expected[] = {
      {1500000, E::KeyDown},       {1700000, E::KeyUp},     {2000000, E::KeyDown},
      {2050000, E::KeyUp},         {3000000, E::MouseMove}, {3100000, E::MouseDown},
      {3150000, E::MouseUp},       {3300000, E::MouseDown}, {4000000, E::JoyAxis},
      {4100000, E::JoyButtonDown}, {5000000, E::Shot},      {6000000, E::NumLock},
      {9000000, E::Close}};
  ASSERT_EQ(ev.size(), std::size(expected));
  for (size_t i = 0; i < ev.size(); ++i) {
    EXPECT_EQ(ev[i].at_us, expected[i].first) << i;
    EXPECT_EQ(ev[i].kind, expected[i].second) << i;
  }
  // Indexes follow time, not the text: event 0 is P from the second event line, and event 2 is Esc
  // from the first.
  EXPECT_EQ(ev[0].key->scan, 25);
  EXPECT_EQ(ev[2].key->scan, 1);
  EXPECT_EQ(ev[4].a, 320);
  EXPECT_EQ(ev[4].b, 240);
  // The right mouse button is index 1.
  EXPECT_EQ(ev[7].a, 1);
  EXPECT_EQ(ev[9].a, 1);  // button 2 is index 1
  EXPECT_EQ(ev[10].name, "title.png");
}

TEST(InputScript, FocusAndThePlatformsOwnKeys) {
  std::vector<E> ev;
  ScriptError err;
  // Words are matched without regard to case, but a desktop key's name comes back in one fixed
  // spelling, so f12 gives F12 and PAUSE gives Pause.
  ASSERT_TRUE(parse_script("at 1 focus lost\nat 2 Focus Gained\nat 3 key f12\nat 4 key PAUSE\n",
                           &ev, &err))
      << err.line << ": " << err.message;
  ASSERT_EQ(ev.size(), 4u);
  EXPECT_EQ(ev[0].kind, E::Focus);
  EXPECT_EQ(ev[0].a, 0);
  EXPECT_EQ(ev[1].kind, E::Focus);
  EXPECT_EQ(ev[1].a, 1);
  EXPECT_EQ(ev[2].kind, E::DesktopKey);
  EXPECT_EQ(ev[2].name, "F12");
  EXPECT_EQ(ev[3].kind, E::DesktopKey);
  EXPECT_EQ(ev[3].name, "Pause");
  EXPECT_EQ(ev[3].at_us, 4000000u);
}

// The controller's parts by SDL's names, in SDL's order (vpc::PadButton, vpc::PadAxis).
TEST(InputScript, PadButtonsAndAxesBySdlNames) {
  // The order matters: a name's position here is the number expected in the event's a field.
  const char* buttons[] = {"a",           "b",         "x",          "y",
                           "back",        "guide",     "start",      "leftstick",
                           "rightstick",  "leftshoulder", "rightshoulder", "dpup",
                           "dpdown",      "dpleft",    "dpright"};
  const char* axes[] = {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};
  std::string text;
  // Down and up lines alternate in the text, but sorting by time puts the 15 downs first, then the
  // 15 ups. Events with equal times must keep their script order, or the index checks below fail.
  for (const char* b : buttons) text += std::string("at 1 pad ") + b + " down\nat 2 pad " + b + " up\n";
  for (const char* a : axes) text += std::string("at 3 pad ") + a + " -32768\nat 4 PAD " + a + " 32767\n";
  std::vector<E> ev;
  ScriptError err;
  ASSERT_TRUE(parse_script(text, &ev, &err)) << err.line << ": " << err.message;
  ASSERT_EQ(ev.size(), 2 * std::size(buttons) + 2 * std::size(axes));
  for (size_t i = 0; i < std::size(buttons); ++i) {
    EXPECT_EQ(ev[i].kind, E::PadDown) << buttons[i];
    EXPECT_EQ(ev[i].a, int(i)) << buttons[i];
    EXPECT_EQ(ev[std::size(buttons) + i].kind, E::PadUp) << buttons[i];
  }
  // The axis events start at 30: six at the minimum fill 30 to 35, and six at the maximum fill 36
  // to 41.
  const size_t first_axis = 2 * std::size(buttons);
  for (size_t i = 0; i < std::size(axes); ++i) {
    EXPECT_EQ(ev[first_axis + i].kind, E::PadAxisMove) << axes[i];
    EXPECT_EQ(ev[first_axis + i].a, int(i)) << axes[i];
    EXPECT_EQ(ev[first_axis + i].b, -32768) << axes[i];
    EXPECT_EQ(ev[first_axis + std::size(axes) + i].b, 32767) << axes[i];
  }
}

// Left alone after down names a key; a mouse button needs the word mouse before it, as in "down
// mouse right".
TEST(InputScript, DownLeftIsTheArrowKey) {
  std::vector<E> ev;
  ScriptError err;
  ASSERT_TRUE(parse_script("at 1 down Left\n", &ev, &err));
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].kind, E::KeyDown);
  EXPECT_EQ(ev[0].key->scan, 75);
}

TEST(InputScript, TypeSendsEachCharacterWithShiftWhereNeeded) {
  std::vector<E> ev;
  ScriptError err;
  ASSERT_TRUE(parse_script("at 2.5 type \"Kb 1\"\n", &ev, &err));
  std::vector<std::pair<uint64_t, int>> downs;
  for (const E& e : ev)
    if (e.kind == E::KeyDown) downs.push_back({e.at_us, e.key->scan});
  // Characters start 50000 us apart. Capital K needs Shift (scan 42), which goes down at the same
  // time as K (37) but ahead of it in the list; b, space and 1 follow without another Shift press.
  const std::vector<std::pair<uint64_t, int>> expected = {
      {2500000, 42}, {2500000, 37}, {2550000, 48}, {2600000, 57}, {2650000, 2}};
  EXPECT_EQ(downs, expected);
  // Releases are covered too: nothing, Shift included, may stay down longer than kTypeHoldUs after
  // the last character's press.
  for (const E& e : ev) EXPECT_LE(e.at_us, 2650000 + kTypeHoldUs);
}

TEST(InputScript, BadLinesAreReportedWithTheirLineNumber) {
  // Each second string is only a part of the expected message, so the rest of the wording can
  // change freely.
  const std::pair<const char*, const char*> cases[] = {
      {"at 1 press Foo", "unknown key"},
      {"at x press A", "bad time"},
      {"at -1 press A", "bad time"},
      {"press A", "expected"},
      {"at 1 jump", "unknown event"},
      {"at 1 mouse 3", "mouse takes"},
      {"at 1 click middle", "click takes"},
      {"at 1 joy x 300", "0..255"},
      {"at 1 joy button 3 down", "1 or 2"},
      {"at 1 shot ../evil.png", "plain file name"},
      {"at 1 shot a/b.png", "plain file name"},
      {"at 1 type \"open", "quote"},
      {"at 1 type \"caf\xc3\xa9\"", "cannot type"},
      {"at 1 close now", "close takes"},
      {"at 1 focus away", "focus takes lost or gained"},
      {"at 1 key Esc", "key takes F12, Pause, F3 or F4"},
      {"at 1 pad z down", "unknown pad button or axis"},
      {"at 1 pad a press", "takes down or up"},
      {"at 1 pad start", "pad takes"},
      {"at 1 pad leftx 32768", "-32768..32767"},
      {"at 1 pad lefty -32769", "-32768..32767"},
      {"at 1 pad righttrigger up", "-32768..32767"},
  };
  for (auto [line, msg] : cases) {
    std::vector<E> ev;
    ScriptError err;
    // The bad line is always third. The good lines around it show that comment lines count towards
    // the number and that the error names the bad line, not the last one.
    const std::string text = "at 0.5 press A\n# fine\n" + std::string(line) + "\nat 9 close\n";
    EXPECT_FALSE(parse_script(text, &ev, &err)) << line;
    EXPECT_EQ(err.line, 3) << line;
    EXPECT_NE(err.message.find(msg), std::string::npos) << line << " -> " << err.message;
  }
}

}  // namespace
}  // namespace vpc::detail
