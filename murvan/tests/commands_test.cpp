/*
 * Runs command lines through run_command_line, or calls the window functions directly, against a
 * console held in memory, then checks what they left: cells, attributes, cursor, bells and exit
 * code. Rows and columns count from 1. Fixture tests share one console, con, within a test, so
 * later commands there start from the cursor and cells the earlier ones left. Tests that need
 * another screen size or a fresh screen build their own console and must hand it to set_console
 * before running a command. Window tests also depend on the global window_state.
 */
#include <gtest/gtest.h>

#include "memory_fixture.h"
#include "window.h"

namespace murvan {
namespace {

// The double horizontal line of code page 437; its corners are C9, BB, C8 and BC, and its upright
// is BA.
const std::string kH(1, '\xCD');

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

using MurvanDispatchTest = MurvanTest;

// A tab or a quote straight after the word does not end it, though blanks and tabs before it are
// skipped.
TEST_F(MurvanDispatchTest, CommandWordMatching) {
  const struct {
    const char* line;
    bool undefined;
  } cases[] = {
      {"PRINT\"x\"", true}, {"PRINT\t\"x\"", true},  {"SOUNDS 440, 1", true},
      {"XYZZY", true},      {"print \"x\"", false},  {"Print \"x\"", false},
      {"PAUSE   ", false},  {"  \tLOCATE 3", false},
  };
  for (const auto& c : cases) {
    MemoryConsole fresh;
    // PAUSE needs a key to end; the other commands leave it unread.
    fresh.add_keys("k");
    set_console(&fresh);
    // An unknown command also exits with 0, so the message and the single bell are what tell the
    // cases apart.
    EXPECT_EQ(run_command_line(c.line), 0) << c.line;
    EXPECT_EQ(fresh.row_text(1).rfind("Undefined command.", 0) == 0, c.undefined) << c.line;
    EXPECT_EQ(fresh.bells, c.undefined ? 1 : 0) << c.line;
    EXPECT_TRUE(fresh.cursor_shown) << c.line;
  }
}

// The message starts in column 30 but ends its line, so the cursor lands in column 1 of row 8.
TEST_F(MurvanDispatchTest, UndefinedCommandWritesWhereTheCursorStands) {
  con.screen().locate(7, 30);
  run("FOO");
  EXPECT_EQ(text(7, 30, 18), "Undefined command.");
  EXPECT_EQ(attr(7, 30), 0x0F);
  EXPECT_EQ(cursor_row(), 8);
  EXPECT_EQ(cursor_column(), 1);
}

// The exit code is the key's position in the list, counted from 1: "n" is second in "yn".
TEST_F(MurvanDispatchTest, AnswersLeaveThroughTheExitCode) {
  con.add_keys("n");
  EXPECT_EQ(run("ask \"Continue\", \"yn\""), 2);
}

TEST_F(MurvanDispatchTest, HelpScreenLayout) {
  // Planted in the very last cell, so the first pass shows that the clear reaches it and resets
  // its attribute to 7. The second pass runs over the help screen left by the first.
  con.screen().put_cell(25, 80, {'x', 0x1E});
  for (const char* blank_line : {"", "   \t  "}) {
    EXPECT_EQ(run(blank_line), 0);
    EXPECT_TRUE(row_blank(1));
    const std::string title = "Murvan Help Screen";
    // 22 characters centred on 80 columns start in column 29.
    EXPECT_EQ(text(2, 29, 22), "\xC9" + repeat(kH, 20) + "\xBB");
    EXPECT_EQ(text(3, 29, 22), "\xBA " + title + " \xBA");
    EXPECT_EQ(text(4, 29, 22), "\xC8" + repeat(kH, 20) + "\xBC");
    EXPECT_EQ(attr(3, 29), 11);
    EXPECT_TRUE(row_blank(5));
    EXPECT_EQ(text(6, 1, 33), "    Format: MURVAN command string");
    EXPECT_EQ(attr(6, 5), 15);
    EXPECT_TRUE(row_blank(7));
    EXPECT_TRUE(row_blank(8));
    EXPECT_EQ(text(9, 28, 23), "Command string options:");
    EXPECT_EQ(attr(9, 28), 13);
    EXPECT_TRUE(row_blank(10));
    EXPECT_EQ(text(11, 1, 20), "    ASK \"prompt\", \"a");
    EXPECT_EQ(text(15, 5, 21), "LOCATE row [, column]");
    EXPECT_EQ(text(16, 5, 31), "MENU \"string1\" [,\"string2\" ...]");
    EXPECT_EQ(text(19, 5, 35), "WINDMENU \"string1\" [,\"string2\" ...]");
    EXPECT_EQ(attr(19, 5), 15);
    EXPECT_TRUE(row_blank(20));
    EXPECT_TRUE(row_blank(25));
    EXPECT_EQ(attr(25, 80), 7);
    EXPECT_EQ(cursor_row(), 20);
    EXPECT_EQ(cursor_column(), 1);
    EXPECT_EQ(con.screen().attr, 7);
  }
}

TEST(MurvanNarrowScreen, CentresOnFortyColumns) {
  MemoryConsole narrow(25, 40);
  set_console(&narrow);
  // FRAME takes rows 1 to 3, which is why the centred text below is found on row 4. Indexes into
  // row_text count from 0, so column 13 is index 12.
  run_command_line("FRAME \"0123456789\"");
  // 14 characters on 40 columns: column 13.
  EXPECT_EQ(narrow.row_text(1).substr(12, 1), "\xC9");
  EXPECT_EQ(narrow.row_text(2).substr(12, 14), "\xBA 0123456789 \xBA");
  run_command_line("CENTER \"abcd\"");
  EXPECT_EQ(narrow.row_text(4).substr(17, 4), "abcd");
}

using MurvanTextCommandTest = MurvanTest;

TEST_F(MurvanTextCommandTest, PrintWritesInItsColoursAndEndsTheLine) {
  con.screen().locate(4, 6);
  EXPECT_EQ(run("PRINT \"Hello, world\", RED"), 0);
  EXPECT_EQ(text(4, 6, 12), "Hello, world");
  EXPECT_EQ(attr(4, 6), 12);
  EXPECT_EQ(cursor_row(), 5);
  EXPECT_EQ(cursor_column(), 1);
  run("PRINT \"plain\"");
  // Colours last for one command: after RED the next PRINT is back to 15, and the screen's own
  // attribute stays 7.
  EXPECT_EQ(attr(5, 1), 15);
  EXPECT_EQ(con.screen().attr, 7);
}

TEST_F(MurvanTextCommandTest, PrintOnTheBottomRowScrolls) {
  run("PRINT \"top\"");
  // Ending the line on row 25 moves everything up one row, so "last" is found on row 24 and "top"
  // is gone.
  con.screen().locate(25, 1);
  run("PRINT \"last\"");
  EXPECT_EQ(text(24, 1, 4), "last");
  EXPECT_EQ(cursor_row(), 25);
  EXPECT_TRUE(row_blank(25));
  EXPECT_FALSE(con.row_text(1).rfind("top", 0) == 0);
}

TEST_F(MurvanTextCommandTest, LowCodesFollowTheTeletype) {
  // A bell rings, a backspace steps back, and another low code shows its
  // glyph in the colours already in its cell.
  con.screen().put_cell(1, 3, {'z', 0x2A});
  // The literal is split because "c" is a hex digit and would be taken into \x08. The backspace
  // returns to column 2, where "c" replaces "b", and \x01 then lands on the prepared cell in
  // column 3.
  run(std::string("PRINT \"ab\x07") + "\x08" + "c\x01\"");
  EXPECT_EQ(text(1, 1, 3), "ac\x01");
  EXPECT_EQ(attr(1, 3), 0x2A);
  EXPECT_EQ(con.bells, 1);
}

// The start is (80 - 20) / 2 = 30, which leaves 29 blank columns on the left and 31 on the right.
// The cursor gives the row, and its column 70 is ignored.
TEST_F(MurvanTextCommandTest, CenterPlacesLeftOfTrueCentreOnEvenDifferences) {
  con.screen().locate(6, 70);
  run("CENTER \"12345678901234567890\", GREEN, DARK BLUE");
  EXPECT_EQ(text(6, 30, 20), "12345678901234567890");
  EXPECT_EQ(attr(6, 30), 0x1A);
  EXPECT_EQ(cursor_row(), 7);
  run("CENTER \"0123456789\"");
  EXPECT_EQ(text(7, 35, 10), "0123456789");
}

// Here (80 - 79) / 2 is 0, which is no column, and the text starts at the cursor instead. From
// column 5, 76 characters fit and the other three wrap to row 4.
TEST_F(MurvanTextCommandTest, CenterOfALongLineWritesFromTheCursor) {
  const std::string long_text(79, 'x');
  con.screen().locate(3, 5);
  run("CENTER \"" + long_text + "\"");
  EXPECT_EQ(text(3, 5, 76), std::string(76, 'x'));
  EXPECT_EQ(text(4, 1, 3), "xxx");
  EXPECT_EQ(cursor_row(), 5);
}

// Halves round to the even number, so 2.5 gives 2 and 3.5 gives 4. A missing or unreadable number
// counts as 1 and does not keep the old position: the bare LOCATE runs with the cursor at 2, 4.
TEST_F(MurvanTextCommandTest, LocateReadsRowAndColumn) {
  const struct {
    const char* line;
    int row, column;
  } cases[] = {
      {"LOCATE 10", 10, 1},  {"LOCATE 10, 40", 10, 40},  {"LOCATE 2.5,3.5", 2, 4},
      {"LOCATE", 1, 1},      {"LOCATE 99, 200", 25, 80}, {"LOCATE -4, -9", 1, 1},
      {"LOCATE x, 7", 1, 7},
  };
  for (const auto& c : cases) {
    run(c.line);
    EXPECT_EQ(cursor_row(), c.row) << c.line;
    EXPECT_EQ(cursor_column(), c.column) << c.line;
  }
}

using MurvanBoxTest = MurvanTest;

// Y2 is inside the box but X2 is not: columns 10 to 19 make a width of 10, with 8 between the
// corners.
TEST_F(MurvanBoxTest, DrawsRowsY1ToY2AndColumnsX1ToX2MinusOne) {
  EXPECT_EQ(run("BOX 10, 5, 20, 8"), 0);
  EXPECT_EQ(text(5, 10, 10), "\xC9" + repeat(kH, 8) + "\xBB");
  EXPECT_EQ(text(6, 10, 10), "\xBA        \xBA");
  EXPECT_EQ(text(7, 10, 10), "\xBA        \xBA");
  EXPECT_EQ(text(8, 10, 10), "\xC8" + repeat(kH, 8) + "\xBC");
  EXPECT_EQ(text(5, 9, 1), " ");
  EXPECT_EQ(text(5, 20, 1), " ");
  EXPECT_TRUE(row_blank(4));
  EXPECT_TRUE(row_blank(9));
  EXPECT_EQ(attr(6, 12), 15);
  EXPECT_EQ(cursor_row(), 9);
  EXPECT_EQ(cursor_column(), 1);
}

TEST_F(MurvanBoxTest, ColoursFollowTheY2Argument) {
  run("BOX 10, 5, 20, 8, BLUE, DARK BLUE");
  EXPECT_EQ(attr(5, 10), 0x19);
  EXPECT_EQ(attr(6, 15), 0x19);
  // Three numbers: Y2 is read again from X2's text.
  run("BOX 1, 5, 12");
  // X2 and Y2 are both 12, giving columns 1 to 11 and rows 5 to 12.
  EXPECT_EQ(text(5, 1, 11), "\xC9" + repeat(kH, 9) + "\xBB");
  EXPECT_EQ(text(12, 1, 11), "\xC8" + repeat(kH, 9) + "\xBC");
}

TEST_F(MurvanBoxTest, BoxOnTheLastRowScrollsTheScreen) {
  run("BOX 1, 20, 80, 25");
  // Drawn on rows 20 to 25, then moved up one when the cursor steps past the bottom border.
  EXPECT_EQ(text(19, 1, 79), "\xC9" + repeat(kH, 77) + "\xBB");
  EXPECT_EQ(text(24, 1, 79), "\xC8" + repeat(kH, 77) + "\xBC");
  EXPECT_TRUE(row_blank(25));
  EXPECT_EQ(cursor_row(), 25);
}

TEST_F(MurvanBoxTest, OutOfScreenCoordinatesAreClampedAndDegenerateBoxesDrawNothing) {
  // These run before the visible box because they check that the whole screen is still blank. The
  // second is one column wide, and the third ends above its first row.
  for (const char* line : {"BOX 5", "BOX 10, 8, 11, 9", "BOX 10, 8, 20, 7", "BOX"}) {
    run(line);
    for (int r = 1; r <= 25; ++r) EXPECT_TRUE(row_blank(r)) << line << " row " << r;
  }
  // Row -3 becomes 1. X2 is cut so that the box includes column 80, making it 11 wide from column
  // 70.
  run("BOX 70, -3, 200, 3");
  EXPECT_EQ(text(1, 70, 11), "\xC9" + repeat(kH, 9) + "\xBB");
  EXPECT_EQ(text(3, 70, 1), "\xC8");
  EXPECT_EQ(text(3, 80, 1), "\xBC");
}

// The colour is checked before anything is drawn, and the message goes to the cursor, not to the
// box.
TEST_F(MurvanBoxTest, UndefinedColourDrawsNoBox) {
  con.screen().locate(2, 1);
  run("BOX 10, 5, 20, 8, MAUVE");
  EXPECT_TRUE(row_blank(5));
  EXPECT_EQ(text(2, 1, 16), "Undefined color.");
}

// Ten characters plus a border and a space on each side make 14, and (80 - 14) / 2 = 33.
TEST_F(MurvanBoxTest, FrameCentresThreeEqualLines) {
  con.screen().locate(3, 60);
  run("FRAME \"0123456789\", YELLOW, DARK RED");
  EXPECT_EQ(text(3, 33, 14), "\xC9" + repeat(kH, 12) + "\xBB");
  EXPECT_EQ(text(4, 33, 14), "\xBA 0123456789 \xBA");
  EXPECT_EQ(text(5, 33, 14), "\xC8" + repeat(kH, 12) + "\xBC");
  EXPECT_EQ(attr(4, 33), 0x4E);
  EXPECT_EQ(cursor_row(), 6);
  EXPECT_EQ(cursor_column(), 1);
}

class MurvanWindowTest : public MurvanTest {
 protected:
  void SetUp() override {
    MurvanTest::SetUp();
    // This state lives outside the fixture, so a window left open by one test would otherwise
    // reach the next.
    window_state = WindowState{};
    // A screen full of distinct cells, so that a restore that misses one shows.
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c)
        con.screen().put_cell(
            r, c,
            {static_cast<uint8_t>('!' + (r * 7 + c) % 90), static_cast<uint8_t>((r + c) & 0xFF)});
    // Cells are stored row by row: row r, column c is at (r - 1) * 80 + c - 1.
    before = con.screen().cells();
    con.screen().locate(7, 9);
    set_colour(10, 4);
  }
  std::vector<Cell> before;
};

// The column is centred on the longest text, not on the frame: (80 - 12) / 2 = 34. The row is
// likewise (25 - 3) / 2 = 11. The empty place comes back filled in with position and colours.
TEST_F(MurvanWindowTest, OpensCentredAndRestoresExactly) {
  const std::vector<std::string> lines{"abcde", "abcdefghijkl", "abcdefgh"};
  const WindowPlace place = open_window(lines, {});
  EXPECT_EQ(place.column, 34);
  EXPECT_EQ(place.row, 11);
  EXPECT_EQ(place.fg, 15);
  EXPECT_EQ(place.bg, 1);
  EXPECT_EQ(text(11, 34, 16), "\xC9" + repeat(kH, 14) + "\xBB");
  EXPECT_EQ(text(12, 34, 16), "\xBA abcde        \xBA");
  EXPECT_EQ(text(13, 34, 16), "\xBA abcdefghijkl \xBA");
  EXPECT_EQ(text(15, 34, 16), "\xC8" + repeat(kH, 14) + "\xBC");
  EXPECT_EQ(attr(15, 49), 0x1F);
  EXPECT_NE(text(11, 33, 1), " ");
  // The cells just left of the frame and just below it must be untouched.
  EXPECT_EQ(con.screen().cell(11, 33), before[10 * 80 + 32]);
  EXPECT_EQ(con.screen().cell(16, 34), before[15 * 80 + 33]);
  // Opening a window leaves the caller's cursor and colour alone; 0x4A is the 10 on 4 set in
  // SetUp.
  EXPECT_EQ(cursor_row(), 7);
  EXPECT_EQ(cursor_column(), 9);
  EXPECT_EQ(con.screen().attr, 0x4A);

  close_window();
  EXPECT_EQ(con.screen().cells(), before);
  EXPECT_EQ(cursor_row(), 7);
  EXPECT_EQ(cursor_column(), 9);
  EXPECT_EQ(con.screen().attr, 0x4A);
  EXPECT_FALSE(window_state.open);
  EXPECT_EQ(con.overlays_begun, 1);
  EXPECT_EQ(con.overlays_ended, 1);
}

TEST_F(MurvanWindowTest, ReopeningReplacesTheWindowAndClosingRestoresTheFirstScreen) {
  open_window({"first window"}, {5, 3, 14, 4});
  EXPECT_EQ(text(4, 5, 16), "\xBA first window \xBA");
  EXPECT_EQ(attr(4, 5), 0x4E);
  open_window({"second", "", "never shown"}, {});
  // An empty string ends the list of lines, so the third is dropped.
  EXPECT_EQ(window_state.lines, 1);
  // The first window's cells are already back before the second is closed, so the saved screen is
  // never a picture of a window.
  EXPECT_EQ(con.screen().cell(4, 5), before[3 * 80 + 4]);
  close_window();
  EXPECT_EQ(con.screen().cells(), before);
}

TEST_F(MurvanWindowTest, ClosingWithoutAWindowSaysSo) {
  close_window();
  EXPECT_EQ(text(7, 9, 20), "No window on screen.");
  EXPECT_EQ(cursor_row(), 8);
}

TEST_F(MurvanWindowTest, WideWindowsMoveLeftAndTooWideOnesAreCut) {
  // (80 - 74) / 2 = 3, and 3 + 74 > 75 moves it to 80 - 74 - 4 = 2.
  EXPECT_EQ(open_window({std::string(74, 'w')}, {}).column, 2);
  EXPECT_EQ(text(12, 79, 1), "\xBB");
  EXPECT_EQ(con.screen().cell(12, 80), before[11 * 80 + 79]);
  close_window();
  EXPECT_EQ(open_window({std::string(90, 'w')}, {}).column, 1);
  // Border and padding take four columns, so 76 characters fill all 80.
  EXPECT_EQ(window_state.width, 76);
  EXPECT_EQ(text(13, 1, 80), "\xBA " + std::string(76, 'w') + " \xBA");
  close_window();
  EXPECT_EQ(con.screen().cells(), before);
}

TEST_F(MurvanWindowTest, LowWindowsMoveUpToEndOnTheLastRow) {
  // Three lines need five rows; starting at 23 they would end on row 27, so the window moves up to
  // 21.
  EXPECT_EQ(open_window({"a", "b", "c"}, {10, 23, 0, 0}).row, 21);
  EXPECT_EQ(text(25, 10, 1), "\xC8");
  close_window();
  EXPECT_EQ(con.screen().cells(), before);
}

TEST(MurvanSmallScreen, WindowsMenusAndBoxesStayOnScreen) {
  MemoryConsole tiny(6, 20);
  set_console(&tiny);
  // Enter takes the first item, giving 1. Each menu uses up its key, so another is queued before
  // the next.
  tiny.add_keys("\r");
  EXPECT_EQ(run_command_line("WINDMENU \"a\" \"b\" \"c\" \"d\" \"e\" \"a very long item text\""),
            1);
  EXPECT_EQ(tiny.overlays_ended, 1);
  tiny.add_keys("\r");
  EXPECT_EQ(run_command_line("MENU \"1\" \"2\" \"3\" \"4\" \"5\" \"6\" \"7\" \"8\""), 1);
  EXPECT_EQ(run_command_line("BOX 1, 1, 80, 25"), 0);
  EXPECT_EQ(tiny.row_text(6), std::string(20, ' '));  // scrolled after the bottom border
  EXPECT_EQ(run_command_line(""), 0);
}

}  // namespace
}  // namespace murvan
