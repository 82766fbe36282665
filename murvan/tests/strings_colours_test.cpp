/*
 * Checks the helpers beneath the commands with direct calls and tables: leading numbers, rounding,
 * string cutting, colour names and code page 437. The last two tests then run whole PRINT commands
 * on the fixture's in-memory console and read back characters, attributes, cursor and bell. The
 * pieces build on each other: the closing-quote position that first_quoted reports is the kind of
 * offset split_colour_pair starts from, and colour numbers end up as attribute bytes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "colour_names.h"
#include "cp437.h"
#include "memory_fixture.h"
#include "string_primitives.h"

namespace murvan {
namespace {

// The longest valid start of the text counts and the rest is ignored, so "3e+" is 3 and "0x1F" is
// 0. A d works as an exponent letter like e: "2d1" is 20.
TEST(MurvanNumberPrefix, ReadsTheLeadingNumber) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {" 12abc", 12}, {".5", 0.5}, {"-3", -3}, {"abc", 0}, {"\t\n 7", 7},     {"+4", 4},
      {"1.5E2", 150}, {"2d1", 20}, {"3e", 3},  {"3e+", 3}, {"6E-1x", 0.6},    {"0x1F", 0},
      {"", 0},        {"-", 0},    {".", 0},   {"1,5", 1}, {"  -.25", -0.25}, {"12 34", 12},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(number_prefix(c.text), c.value) << c.text;
  EXPECT_TRUE(std::isinf(number_prefix("1e999")));
  EXPECT_EQ(number_prefix("1e-999"), 0.0);
  EXPECT_TRUE(std::isinf(number_prefix("-1e999")) && number_prefix("-1e999") < 0);
  // Underflow of a negative number must give plain zero. The sign bit is tested because -0.0
  // compares equal to 0.0.
  EXPECT_FALSE(std::signbit(number_prefix("-1e-999")));
  // Below the smallest normal double, but still representable, so it must not be flushed to zero.
  EXPECT_GT(number_prefix("1e-310"), 0.0);
  EXPECT_EQ(number_prefix("0.1"), 0.1);
  EXPECT_EQ(number_prefix("123456789012345678901234567890"), 1.2345678901234568e29);
}

// Results stay within the signed 16-bit range, -32768 to 32767, and NaN becomes 0. Ties go to the
// even neighbour: 2.5 gives 2, 3.5 gives 4, and 32766.5 gives 32766.
TEST(MurvanNearestInt, HalvesGoToEvenAndLargeValuesSaturate) {
  const struct {
    double x;
    int expected;
  } cases[] = {{2.5, 2},       {3.5, 4},          {2.6, 3},         {-2.5, -2},
               {0.4, 0},       {7.5, 8},          {32767.4, 32767}, {40000, 32767},
               {-1e9, -32768}, {HUGE_VAL, 32767}, {NAN, 0},
               {-3.5, -4},     {-1.5, -2},        {-0.5, 0},        {0.5, 0},
               {1.5, 2},       {-2.6, -3},        {-2.4, -2},       {32766.5, 32766},
               {-32767.5, -32768}, {-32768.4, -32768}, {-HUGE_VAL, -32768}};
  for (const auto& c : cases) EXPECT_EQ(nearest_int(c.x), c.expected) << c.x;
}

// Positions count from 1 and 0 means not found. An empty needle matches at the start position only
// while that lies inside the text. A negative length means the whole rest.
TEST(MurvanStringPrimitives, EdgeBehaviour) {
  EXPECT_EQ(find_from(1, "abcabc", "bc"), 2);
  EXPECT_EQ(find_from(3, "abcabc", "bc"), 5);
  EXPECT_EQ(find_from(6, "abcabc", "bc"), 0);
  EXPECT_EQ(find_from(0, "abc", "a"), 0);
  EXPECT_EQ(find_from(3, "abc", ""), 3);
  EXPECT_EQ(find_from(4, "abc", ""), 0);
  EXPECT_EQ(find_from(1, "", ""), 0);
  EXPECT_EQ(substring("hello", 2, 3), "ell");
  EXPECT_EQ(substring("hello", 0, 3), "");
  EXPECT_EQ(substring("hello", 6, 1), "");
  EXPECT_EQ(substring("hello", 2, -1), "ello");
  EXPECT_EQ(substring("hello", 2, 0), "");
  EXPECT_EQ(substring("hello", 4, 100), "lo");
  EXPECT_EQ(left("hello", 2), "he");
  EXPECT_EQ(left("hello", -1), "hello");
  // The explicit length keeps the NUL in the string. NULs and spaces are trimmed, tabs are not.
  EXPECT_EQ(trim_left(std::string("\0 x ", 4)), "x ");
  EXPECT_EQ(trim_right(std::string(" x \0", 4)), " x");
  EXPECT_EQ(trim_left("\tx"), "\tx");
  EXPECT_EQ(upper("aZ\xe9z"), "AZ\xe9Z");
}

// close is the 1-based position of the closing quote, or 0 without one: in the first case the text
// fills columns 8 to 19, so the quote is at 20.
TEST(MurvanFirstQuoted, FindsTheFirstQuotedText) {
  const struct {
    const char* tail;
    const char* text;
    int close;
  } cases[] = {
      {"PRINT \"Hello, world\", RED", "Hello, world", 20},
      {"PRINT nothing", "PRINT nothing", 0},
      {"PRINT \"open only", "open only", 0},
      {"PRINT \"\"", "", 8},
  };
  for (const auto& c : cases) {
    const Quoted q = first_quoted(c.tail);
    EXPECT_EQ(q.text, c.text) << c.tail;
    EXPECT_EQ(q.close, c.close) << c.tail;
  }
}

// FLASHING adds 16 to a colour, so YELLOW 14 becomes 30, yet "FLASHING 0" stays 0 while "FLASHING
// BLACK" is 16. Fractions round half to even: 7.5 is 8.
TEST(MurvanParseColour, NamesNumbersAndBlinking) {
  const struct {
    const char* text;
    int colour;
  } cases[] = {
      {"dark red", 4},
      {"Dark  Red", 4},
      {"  DARK RED  ", 4},
      {"BLUE", 9},
      {"DARK BLUE", 1},
      {"FLASHING YELLOW", 30},
      {"FLASHINGRED", 28},
      {"FLASHING RED", 28},
      {"FLASHING BLACK", 16},
      {"FLASHING", 0},
      {"FLASHING 0", 0},
      {"0", 0},
      {"", 0},
      {"0.4", 0},
      {"7.5", 8},
      {"1.6", 2},
      {"20", 20},
      {"GREY", 7},
      {"GRAY", 7},
      {"DARK GREY", 8},
      {"light   blue", 9},
      {"PURPLE", 13},
      {"BRIGHT WHITE", 15},
      {"BLACK", 0},
      {"DARK YELLOW", 6},
      {"3 apples", 3},
      {"FLASHING 4", 20},
  };
  for (const auto& c : cases) {
    // Starts at -1 so that an expected 0 proves the parser stored it.
    int colour = -1;
    EXPECT_TRUE(parse_colour(c.text, colour)) << c.text;
    EXPECT_EQ(colour, c.colour) << c.text;
  }
  for (const char* bad : {"00", "-1", "PINK", "DARK RED!", "RED BLUE", "BLUE, GREEN", "DARKRED"}) {
    int colour = -1;
    EXPECT_FALSE(parse_colour(bad, colour)) << bad;
  }
}

// The 9 is the position of the closing quote in PRINT "x"; 15 and 0 are the default foreground and
// background.
TEST(MurvanSplitColourPair, CutsForegroundAndBackground) {
  const std::string tail = "PRINT \"x\", RED, BLUE";
  int fg = -1, bg = -1;
  ASSERT_TRUE(split_colour_pair(tail, 9, 15, 0, fg, bg));
  EXPECT_EQ(fg, 12);
  EXPECT_EQ(bg, 9);
  ASSERT_TRUE(split_colour_pair("PRINT \"x\"", 9, 15, 0, fg, bg));
  EXPECT_EQ(fg, 15);
  EXPECT_EQ(bg, 0);
  ASSERT_TRUE(split_colour_pair("PRINT \"x\", RED", 9, 15, 3, fg, bg));
  EXPECT_EQ(fg, 12);
  EXPECT_EQ(bg, 0);  // a lone foreground replaces both defaults
  // An empty foreground before a second comma counts as 0, not as the default 15.
  ASSERT_TRUE(split_colour_pair("PRINT \"x\",, RED", 9, 15, 3, fg, bg));
  EXPECT_EQ(fg, 0);
  EXPECT_EQ(bg, 12);
  // "BLUE, GREEN" is no colour name and fails, whereas "1, GREEN" passes on its leading number.
  EXPECT_FALSE(split_colour_pair("PRINT \"x\", RED, BLUE, GREEN", 9, 15, 0, fg, bg));
  EXPECT_TRUE(split_colour_pair("PRINT \"x\", RED, 1, GREEN", 9, 15, 0, fg, bg));
  EXPECT_EQ(bg, 1);
}

TEST(MurvanCp437, GlyphsAndArguments) {
  EXPECT_EQ(cp437_to_utf8(201), "\u2554");
  EXPECT_EQ(cp437_to_utf8(205), "\u2550");
  EXPECT_EQ(cp437_to_utf8(255), " ");
  EXPECT_EQ(cp437_to_utf8(0), " ");
  EXPECT_EQ(cp437_to_utf8('A'), "A");
  EXPECT_EQ(cp437_to_utf8(1), "\u263A");
  // The expected literal is split because the e after \xE1 would otherwise be read as another hex
  // digit.
  EXPECT_EQ(utf8_to_cp437("Gr\u00fc\u00dfe \u2554\u2550"),
            "Gr\x81\xE1"
            "e \xC9\xCD");
  EXPECT_EQ(utf8_to_cp437("\u20AC"), "?");       // not in the code page
  EXPECT_EQ(utf8_to_cp437("a\xFFz"), "a\xFFz");  // not UTF-8: kept as it is
  EXPECT_EQ(utf8_to_cp437("\xC3"), "\xC3");      // cut short
  EXPECT_EQ(utf8_to_cp437("\u2022"), "?");       // would ring the bell as code 7
  // Stops before 255: that code becomes a plain space, which would come back as 32.
  for (int code = 128; code < 255; ++code)
    EXPECT_EQ(utf8_to_cp437(cp437_to_utf8(static_cast<uint8_t>(code))),
              std::string(1, static_cast<char>(code)))
        << code;
}

using MurvanColourCommandTest = MurvanTest;

TEST_F(MurvanColourCommandTest, UndefinedColourPrintsOnlyTheMessage) {
  con.screen().locate(3, 10);
  EXPECT_EQ(run("PRINT \"Hello\", RED, BLUE, GREEN"), 0);
  EXPECT_EQ(text(3, 10, 16), "Undefined color.");
  EXPECT_EQ(attr(3, 10), 0x0F);
  EXPECT_EQ(con.bells, 1);
  EXPECT_EQ(cursor_row(), 4);
  EXPECT_EQ(con.screen().attr, 7);
  EXPECT_EQ(con.row_text(3).find("Hello"), std::string::npos);
}

// Yellow is 14; its low three bits, 6, make the background 0x60. A lone BLACK sets both halves to
// 0.
TEST_F(MurvanColourCommandTest, BackgroundKeepsThreeBitsAndBlinkIsBitSeven) {
  run("PRINT \"a\", FLASHING YELLOW, YELLOW");
  EXPECT_EQ(attr(1, 1), 0x80 | 0x60 | 14);
  run("PRINT \"b\", BLACK");
  EXPECT_EQ(attr(2, 1), 0x00);
}

}  // namespace
}  // namespace murvan
