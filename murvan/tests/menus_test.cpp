#include "menus.h"

#include <gtest/gtest.h>

#include "memory_fixture.h"
#include "window.h"

namespace murvan {
namespace {

// An extended key arrives as two characters, a zero and then a letter code. The brace list keeps
// the zero, where a string built from the literal "\0P" would end before it.
const std::string kDown{'\0', 'P'};
const std::string kUp{'\0', 'H'};
const char kPad = '\xFF';

using MurvanAskTest = MurvanTest;

// Prompt, space and echo are centred together: 10 characters give column (80 - 10) / 2 = 35. The x
// is not an allowed key and leaves no trace; the n is echoed as a capital.
TEST_F(MurvanAskTest, PromptEchoAndAnswer) {
  con.screen().locate(6, 1);
  con.add_keys("xn");
  EXPECT_EQ(run("ASK \"Continue\", \"yn\""), 2);
  EXPECT_EQ(text(6, 35, 10), "Continue N");
  EXPECT_EQ(attr(6, 35), 13);
  EXPECT_EQ(attr(6, 44), 15);  // the echo in bright white
  EXPECT_EQ(text(6, 1, 34), std::string(34, ' '));
  EXPECT_EQ(cursor_row(), 7);
  EXPECT_EQ(cursor_column(), 1);
  EXPECT_EQ(con.screen().attr, 7);
  EXPECT_FALSE(con.starved);
}

TEST_F(MurvanAskTest, KeysAndAnswers) {
  const struct {
    const char* line;
    std::string keys;
    bool file;
    int answer;
  } cases[] = {
      {"ASK \"Continue\", \"yn\"", "Y", false, 1},
      {"ASK \"Again\", \"abca\"", "a", false, 1},   // first position of a repeated key
      {"ASK \"Arrow\", \"xHP\"", kDown, false, 3},  // 0 is never allowed, P is
      {"ASK \"Arrow\", \"xHP\"", kUp, false, 2},
      {"ASK \"File\", \"abc\"", "", true, 0},  // end of redirected input: no answer
      {"ASK \"File\", \"abc\"", "zzc", true, 3},
      {"ASK \"Any\", \"\"", "q", false, 1},  // no allowed keys: any key
      {"ASK \"Any\"", "q", false, 1},        // no second string: any key
      {"ASK \"No comma\" \"yn\"", "n", false, 2},
      {"ASK \"Open\", \"yn", "n", false, 2},  // allowed keys run to the end
      {"ask \"lower\", \"YN\"", "n", false, 2},
  };
  for (const auto& c : cases) {
    MemoryConsole fresh;
    fresh.input_is_file = c.file;
    if (!c.keys.empty()) fresh.add_keys(c.keys);
    set_console(&fresh);
    EXPECT_EQ(run_command_line(c.line), c.answer) << c.line;
    EXPECT_EQ(fresh.unanswered_calls, c.answer == 0 ? 1 : 0) << c.line;
    EXPECT_FALSE(fresh.starved) << c.line;
  }
}

TEST_F(MurvanAskTest, ColoursAndUndefinedColour) {
  con.add_keys("y");
  run("ASK \"Go\", \"y\", YELLOW, DARK BLUE");
  EXPECT_EQ(attr(1, 38), 0x1E);
  EXPECT_EQ(attr(1, 41), 0x0F);  // echo in the remembered bright white on black
  con.add_keys("y");
  con.screen().locate(3, 1);
  // An unknown colour stops the command before the prompt is drawn, with answer 0 rather than a
  // key's place.
  EXPECT_EQ(run("ASK \"Go\", \"y\", PLAID"), 0);
  EXPECT_EQ(text(3, 1, 16), "Undefined color.");
  EXPECT_EQ(con.row_text(3).find("Go"), std::string::npos);
}

TEST_F(MurvanAskTest, LongPromptStartsInColumnOne) {
  con.add_keys("y");
  run("ASK \"" + std::string(78, 'p') + "\", \"y\"");
  EXPECT_EQ(text(1, 1, 78), std::string(78, 'p'));
  EXPECT_EQ(text(1, 79, 2), " Y");
  EXPECT_EQ(cursor_row(), 3);  // the echo filled the row, which wrapped
}

TEST_F(MurvanAskTest, WindAskShowsACentredWindowAndRestores) {
  con.screen().locate(20, 7);
  con.screen().put_cell(12, 36, {'#', 0x30});
  const auto before = con.screen().cells();
  con.add_keys("3");
  EXPECT_EQ(run("WINDASK \"Pick\", \"123\""), 3);
  EXPECT_EQ(con.screen().cells(), before);
  EXPECT_EQ(cursor_row(), 20);
  EXPECT_EQ(cursor_column(), 7);
  EXPECT_EQ(con.overlays_begun, 1);
  EXPECT_EQ(con.overlays_ended, 1);
}

TEST_F(MurvanAskTest, WindAskDrawsThePromptBetweenSpaces) {
  // With no key at all the window stays on screen while the question waits.
  con.add_keys("x");
  // The x is refused, so the question stays open until the 1 that is due at tick 50.
  con.add_keys("1", 50);
  run("WINDASK \"Pick\", \"1\"");
  EXPECT_EQ(con.ticks, 50u);
  MemoryConsole probe;
  set_console(&probe);
  // Four characters and one line give column (80 - 4) / 2 = 38 and row (25 - 1) / 2 = 12. The text
  // begins one row down and two columns in, past the border and a space.
  const WindowPlace place = open_window({"Pick"}, {});
  EXPECT_EQ(place.row, 12);
  EXPECT_EQ(place.column, 38);
  EXPECT_EQ(probe.row_text(13).substr(37, 8), "\xBA Pick \xBA");
  EXPECT_EQ(probe.screen().cell(13, 40).attr, 0x1F);
}

using MurvanMenuTest = MurvanTest;

// The longest item sets the width of 6 and so column (80 - 6) / 2 = 37. The cursor ends on row 9,
// which leaves row 8 between it and the last item.
TEST_F(MurvanMenuTest, ItemsArePaddedAndCentred) {
  con.screen().locate(5, 1);
  con.add_keys("\r");
  EXPECT_EQ(run("MENU \"Apple\", \"Banana\", \"Cherry\""), 1);
  EXPECT_EQ(text(5, 37, 6), std::string("Apple") + kPad);
  EXPECT_EQ(text(6, 37, 6), "Banana");
  EXPECT_EQ(text(7, 37, 6), "Cherry");
  EXPECT_EQ(attr(5, 37), 0x70);  // chosen item stays highlighted
  EXPECT_EQ(attr(5, 42), 0x70);
  EXPECT_EQ(attr(6, 37), 0x0F);
  EXPECT_EQ(cursor_row(), 9);
  EXPECT_EQ(cursor_column(), 1);
  EXPECT_EQ(con.screen().attr, 7);
}

TEST_F(MurvanMenuTest, ArrowsWrapAndLettersJump) {
  // With four items, four Downs come back to the first. The Escape literal is split because \x1b5
  // would be read as one hex escape.
  const struct {
    std::string keys;
    int answer;
  } cases[] = {
      {kDown + kDown + kDown + kDown + "\r", 1},
      {kUp + "\r", 4},
      {"b\r", 2},
      {"bb\r", 3},   // to the next item beginning with B
      {"bbb\r", 2},  // and round again
      {"z\r", 1},    // no item begins with Z: a full turn
      {"\x1b"
       "5\r",
       1},                                         // Escape and digits are letters too
      {kDown + std::string{'\0', 'K'} + "\r", 2},  // other extended keys do nothing
  };
  for (const auto& c : cases) {
    MemoryConsole fresh;
    fresh.add_keys(c.keys);
    set_console(&fresh);
    EXPECT_EQ(run_command_line("MENU \"Apple\" \"Banana\" \"blueberry\" \" Cherry\""), c.answer)
        << testing::PrintToString(c.keys);
    EXPECT_FALSE(fresh.starved);
  }
}

// Four items from row 23 would run past row 25, so the menu starts at 21 and leaves row 25 for the
// cursor. The T in the corner would move if the screen scrolled.
TEST_F(MurvanMenuTest, LowMenusMoveUpWithoutScrolling) {
  con.screen().locate(23, 1);
  con.screen().put_cell(1, 1, {'T', 7});
  con.add_keys("\r");
  run("MENU \"a\" \"b\" \"c\" \"d\"");
  EXPECT_EQ(text(21, 39, 1), "a");
  EXPECT_EQ(text(24, 39, 1), "d");
  EXPECT_EQ(cursor_row(), 25);
  EXPECT_EQ(cursor_column(), 1);
  EXPECT_EQ(text(1, 1, 1), "T");
}

TEST_F(MurvanMenuTest, QuoteParsing) {
  MenuItems items;
  EXPECT_EQ(parse_menu_items("MENU \"a\",\"\",\"c\"", 80, items), 3);
  EXPECT_EQ(items[1], "");
  EXPECT_EQ(parse_menu_items("MENU \"ab\" \"c", 80, items), 2);  // odd quotes
  EXPECT_EQ(items[1], std::string("c") + kPad);
  EXPECT_TRUE(con.notes.empty());
  std::string eleven = "MENU";
  for (int i = 0; i < 11; ++i) eleven += " \"" + std::to_string(i) + "\"";
  EXPECT_EQ(parse_menu_items(eleven, 80, items), 10);
  EXPECT_EQ(items[9], "9");
  // What the cap leaves out is named, an unpaired last quote to the end.
  ASSERT_EQ(con.notes.size(), 1u);
  EXPECT_EQ(con.notes[0], "a menu shows ten items at most; not shown: \"10\"");
  EXPECT_EQ(parse_menu_items(eleven + " \"twelfth\" \"last", 80, items), 10);
  ASSERT_EQ(con.notes.size(), 2u);
  EXPECT_EQ(con.notes[1],
            "a menu shows ten items at most; not shown: \"10\", \"twelfth\", \"last\"");
  EXPECT_EQ(parse_menu_items("MENU plain", 80, items), 1);
  EXPECT_EQ(items[0], "MENU plain");
  EXPECT_EQ(parse_menu_items("MENU \"abcdefgh\" \"x\"", 5, items), 2);
  EXPECT_EQ(items[0], "abcde");
}

// Only a and b count, so two Downs wrap round to the first.
TEST_F(MurvanMenuTest, EmptyItemEndsTheMenu) {
  con.add_keys(kDown + kDown + "\r");
  EXPECT_EQ(run("MENU \"a\" \"b\" \"\" \"c\""), 1);
}

TEST_F(MurvanMenuTest, EndOfRedirectedInputIsNoAnswer) {
  // The item the keys had reached was not chosen: no answer, not that item.
  for (const char* line :
       {"MENU \"a\" \"b\" \"c\"", "WINDMENU \"a\" \"b\" \"c\"", "WINDASK \"Sure?\", \"yn\""}) {
    MemoryConsole fresh;
    fresh.input_is_file = true;
    fresh.add_keys(kDown);
    set_console(&fresh);
    EXPECT_EQ(run_command_line(line), 0) << line;
    EXPECT_EQ(fresh.unanswered_calls, 1) << line;
    EXPECT_FALSE(fresh.starved) << line;
  }
}

TEST_F(MurvanMenuTest, MouseMovesAndSelects) {
  con.mouse_present = true;
  // The bar goes from item 1 to 2, to 3 and back to 2, where the click takes it.
  con.add_mouse({5, 17, false, false});   // more than two rows down: one step
  con.add_mouse({10, 17, false, false});  // and another
  con.add_mouse({15, 9, false, false});   // up
  con.add_mouse({20, 0, true, false});    // a click selects
  con.add_mouse({40, 0, false, false});   // released later
  EXPECT_EQ(run("MENU \"a\" \"b\" \"c\""), 2);
  // A button still down on return would at once choose the first item of a following menu, as the
  // next test shows.
  EXPECT_GE(con.ticks, 40u);  // waited for the release
  EXPECT_EQ(con.mouse_resets, 1);
}

TEST_F(MurvanMenuTest, HeldButtonSelectsTheFirstItemAtOnce) {
  con.mouse_present = true;
  con.add_mouse({0, 0, false, true});
  con.add_mouse({30, 0, false, false});
  con.add_keys(kDown);
  EXPECT_EQ(run("MENU \"a\" \"b\""), 1);
  EXPECT_EQ(con.ticks, 30u);
}

TEST_F(MurvanMenuTest, WindMenuPlacesItemsInsideTheFrameAndRestores) {
  con.screen().locate(3, 3);
  for (int c = 1; c <= 80; ++c) con.screen().put_cell(13, c, {'~', 0x42});
  const auto before = con.screen().cells();
  con.add_keys(kDown + kDown);
  con.add_keys("\r", 10);
  const int answer = run("WINDMENU \"Small\" \"A longer one\" \"Eight ch\"");
  EXPECT_EQ(answer, 3);
  EXPECT_EQ(con.screen().cells(), before);
  EXPECT_EQ(cursor_row(), 3);
  EXPECT_EQ(cursor_column(), 3);

  MemoryConsole probe;
  set_console(&probe);
  probe.add_keys("\r");
  MenuItems items;
  // 76 is 80 less the frame's two borders and two inner spaces.
  parse_menu_items("WINDMENU \"Small\" \"A longer one\" \"Eight ch\"", 76, items);
  // Opened by hand to see it: the frame at column 34, row 11, items at 36.
  std::vector<std::string> lines(items.begin(), items.end());
  // The frame is 12 + 4 = 16 columns by 3 + 2 = 5 rows, so its lower right corner falls on column
  // 49, row 15.
  const WindowPlace place = open_window(lines, {(80 - 12) / 2, (25 - 3) / 2, 0, 0});
  EXPECT_EQ(run_menu(items, {place.column + 2, place.row + 1, place.fg, place.bg, 0, 0}), 1);
  EXPECT_EQ(probe.row_text(11).substr(33, 1), "\xC9");
  EXPECT_EQ(probe.row_text(12).substr(35, 12), std::string("Small") + std::string(7, kPad));
  EXPECT_EQ(probe.screen().cell(12, 36).attr, 0x70);  // highlight black on grey
  EXPECT_EQ(probe.screen().cell(13, 36).attr, 0x1F);  // items in the window's colours
  EXPECT_EQ(probe.row_text(15).substr(48, 1), "\xBC");
}

}  // namespace
}  // namespace murvan
