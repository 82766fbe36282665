/*
 * Checks the table that links key names, scan codes and BIOS keystrokes. A key is found by name or
 * by the character it types, and translate then combines it with the held modifiers and Num Lock
 * into an ASCII and scan pair, or into nothing for a modifier alone. The parameterised cases cover
 * translation; the KeyNames tests cover the lookups it starts from.
 */
#include "key_table.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace vpc::detail {
namespace {

// One row: a key name, what is held, and the keystroke expected. When ascii is -1 the scan value
// is not looked at.
struct Case {
  const char* key;
  bool shift, ctrl, alt, num_lock;
  int ascii, scan;  // -1: no keystroke
};

class Translate : public testing::TestWithParam<Case> {};

TEST_P(Translate, GivesTheBiosKeystroke) {
  const Case& c = GetParam();
  const KeyDef* k = find_key(c.key);
  ASSERT_NE(k, nullptr) << c.key;
  auto ks = translate(*k, {c.shift, c.ctrl, c.alt}, c.num_lock);
  // A row that expects no keystroke ends here, because ks is then empty and must not be read by
  // the checks below.
  if (c.ascii < 0) {
    EXPECT_FALSE(ks.has_value()) << c.key;
    return;
  }
  ASSERT_TRUE(ks.has_value()) << c.key;
  EXPECT_EQ(ks->ascii, c.ascii) << c.key;
  EXPECT_EQ(ks->scan, c.scan) << c.key;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Translate,
    testing::Values(
        // Keypad: cursor codes with Num Lock off, digits with it on, Shift inverts.
        Case{"KP8", false, false, false, false, 0, 72},
        Case{"KP8", false, false, false, true, '8', 72},
        Case{"KP8", true, false, false, true, 0, 72},
        Case{"KP4", true, false, false, false, '4', 75},
        Case{"KP0", false, false, false, false, 0, 82},
        Case{"KP.", false, false, false, true, '.', 83},
        Case{"KP.", false, false, false, false, 0, 83},
        Case{"KP7", false, false, false, false, 0, 71},
        Case{"KP+", false, false, false, false, '+', 78},
        Case{"KP-", false, false, false, true, '-', 74},
        // Grey cursor keys never give digits.
        Case{"Up", false, false, false, true, 0, 72}, Case{"Del", false, false, false, true, 0, 83},
        Case{"Right", false, false, false, false, 0, 77},
        // Function keys and their shifted forms.
        Case{"F1", false, false, false, false, 0, 59},
        Case{"F10", false, false, false, false, 0, 68},
        Case{"F1", true, false, false, false, 0, 84}, Case{"F2", false, true, false, false, 0, 95},
        Case{"F3", false, false, true, false, 0, 106},
        Case{"F11", false, false, false, false, 0, 133},
        Case{"F12", true, false, false, false, 0, 136},
        // Characters.
        Case{"A", false, false, false, false, 'a', 30},
        Case{"a", true, false, false, false, 'A', 30}, Case{"A", false, true, false, false, 1, 30},
        Case{"Z", false, true, false, false, 26, 44}, Case{"A", false, false, true, false, 0, 30},
        Case{"1", true, false, false, false, '!', 2},
        Case{"Space", false, false, false, false, ' ', 57},
        // Control keys.
        Case{"Enter", false, false, false, false, 13, 28},
        Case{"esc", false, false, false, false, 27, 1},
        Case{"Backspace", false, false, false, false, 8, 14},
        Case{"Tab", false, false, false, false, 9, 15},
        Case{"Tab", true, false, false, false, 0, 15},
        // Modifiers alone make no keystroke.
        Case{"Shift", false, false, false, false, -1, 0},
        Case{"Alt", false, false, false, false, -1, 0},
        Case{"Ctrl", false, false, false, false, -1, 0}),
    // "KP8_NumLock_1": the key in letters and digits, its modifiers, its row.
    [](const testing::TestParamInfo<Case>& info) {
      // GoogleTest allows only letters, digits and underscores in these names, so the signs of
      // keypad keys are spelled out. The row for KP. with Num Lock becomes "KPDot_NumLock_5".
      std::string name;
      for (const char* k = info.param.key; *k; ++k) {
        const char c = *k;
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // can hold.
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
        if (c == '.') name += "Dot";
        if (c == '+') name += "Plus";
        if (c == '-') name += "Minus";
      }
      if (info.param.shift) name += "_Shift";
      if (info.param.ctrl) name += "_Ctrl";
      if (info.param.alt) name += "_Alt";
      if (info.param.num_lock) name += "_NumLock";
      // The row number keeps names distinct, as GoogleTest requires, even if two rows have the
      // same key and modifiers.
      return name + "_" + std::to_string(info.index);
    });

TEST(KeyNames, AllNamesOfTheScriptAreKnownWithTheirScanCodes) {
  // These are the codes of the keys themselves, which can differ from the code in a keystroke: F12
  // is 88 here, but with Shift it translates to 136. They are not unique either, since KP0 shares
  // 82 with Ins and KP9 shares 73 with PgUp, so a scan code alone does not identify a key.
  const std::pair<const char*, int> names[] = {
      {"Esc", 1},   {"Enter", 28}, {"Space", 57}, {"Backspace", 14}, {"Tab", 15}, {"Alt", 56},
      {"Ctrl", 29}, {"Shift", 42}, {"Left", 75},  {"Right", 77},     {"Up", 72},  {"Down", 80},
      {"Home", 71}, {"End", 79},   {"PgUp", 73},  {"PgDn", 81},      {"Ins", 82}, {"Del", 83},
      {"F1", 59},   {"F12", 88},   {"KP0", 82},   {"KP9", 73},       {"KP+", 78}, {"KP-", 74},
      {"KP.", 83},  {"P", 25},     {"q", 16},     {"0", 11},         {"9", 10}};
  for (auto [name, scan] : names) {
    const KeyDef* k = find_key(name);
    ASSERT_NE(k, nullptr) << name;
    EXPECT_EQ(k->scan, scan) << name;
  }
  // Unknown and empty names give a null pointer, which callers must check before reading the key.
  EXPECT_EQ(find_key("F13"), nullptr);
  EXPECT_EQ(find_key(""), nullptr);
}

TEST(KeyNames, TheNamedLetterScanCodesAreTheKeyTables) {
  const std::pair<char, uint8_t> letters[] = {
      {'A', kScanA}, {'B', kScanB}, {'C', kScanC}, {'D', kScanD}, {'E', kScanE}, {'F', kScanF},
      {'G', kScanG}, {'H', kScanH}, {'I', kScanI}, {'J', kScanJ}, {'K', kScanK}, {'L', kScanL},
      {'M', kScanM}, {'N', kScanN}, {'O', kScanO}, {'P', kScanP}, {'Q', kScanQ}, {'R', kScanR},
      {'S', kScanS}, {'T', kScanT}, {'U', kScanU}, {'V', kScanV}, {'W', kScanW}, {'X', kScanX},
      {'Y', kScanY}, {'Z', kScanZ}};
  // The letter constants and the key table state the same codes separately; this loop fails if one
  // is changed without the other.
  for (auto [letter, scan] : letters) {
    const KeyDef* k = find_key(std::string(1, letter));
    ASSERT_NE(k, nullptr) << letter;
    EXPECT_EQ(k->scan, scan) << letter;
  }
}

TEST(KeyNames, TypedCharactersFindTheirKeyAndShift) {
  // Starts as true so that the check after 'k' proves the call writes false, and does not merely
  // leave the variable alone.
  bool shift = true;
  EXPECT_EQ(key_for_char('k', &shift)->scan, 37);
  EXPECT_FALSE(shift);
  EXPECT_EQ(key_for_char('K', &shift)->scan, 37);
  EXPECT_TRUE(shift);
  EXPECT_EQ(key_for_char(' ', &shift)->scan, 57);
  // The question mark sits on key 53 and needs Shift, so signs report Shift just as capitals do.
  EXPECT_EQ(key_for_char('?', &shift)->scan, 53);
  EXPECT_TRUE(shift);
  // A control character has no key to type it, and the result is null.
  EXPECT_EQ(key_for_char('\x01', &shift), nullptr);
}

}  // namespace
}  // namespace vpc::detail
