#include "sdl_keys.h"

#include <gtest/gtest.h>

#include "key_names.h"
#include "vpc/key_names.h"

#include <string>
#include <vector>

namespace vpc::detail {
namespace {

// Collects one value per next_cp437 call. The call moves pos itself, so the loop ends only if
// malformed input advances it too.
std::vector<int> cp437(const std::string& utf8) {
  std::vector<int> out;
  size_t pos = 0;
  while (pos < utf8.size()) out.push_back(next_cp437(utf8, &pos));
  return out;
}

TEST(SdlKeys, TextBecomesCodePage437) {
  EXPECT_EQ(cp437("aZ 1~"), (std::vector<int>{'a', 'Z', ' ', '1', '~'}));
  // u-umlaut, e-acute, sharp s, pound sign.
  EXPECT_EQ(cp437("\xc3\xbc\xc3\xa9\xc3\x9f\xc2\xa3"), (std::vector<int>{129, 130, 225, 156}));
  // The whole page, not Latin-1 alone: alpha, capital sigma, box lines, a
  // no-break space.
  EXPECT_EQ(cp437("\u03b1\u03a3\u2502\u256c\u00a0"), (std::vector<int>{224, 228, 179, 206, 255}));
  // Glyphs of control codes are no characters (a left arrow would be Escape,
  // a circle Tab, a smiley Ctrl+A, the house DEL), but for the section and
  // pilcrow signs of the PC's keyboard layouts.
  EXPECT_EQ(cp437("\u2190\u25cb\u263a\u2302\u00a7\u00b6"), (std::vector<int>{0, 0, 0, 0, 21, 20}));
  // Characters the code page lacks give 0 and do not swallow their neighbours.
  EXPECT_EQ(cp437("\xe2\x82\xac"
                  "a"),
            (std::vector<int>{0, 'a'}));  // euro sign
  EXPECT_EQ(cp437("\xf0\x9f\x98\x80"
                  "b"),
            (std::vector<int>{0, 'b'}));            // an emoji
  EXPECT_EQ(cp437("\xc3"), (std::vector<int>{0}));  // cut short
}

// Each name a player may write is SDL's own name of a key, and means the PC
// key the window makes of that key; other names mean none.
TEST(SdlKeys, KeyNamesAreSdlsAndMeanTheWindowsKeys) {
  for (const KeyName& n : key_names()) {
    const SDL_Scancode sc = SDL_GetScancodeFromName(n.sdl);
    ASSERT_NE(sc, SDL_SCANCODE_UNKNOWN) << n.sdl;
    EXPECT_STREQ(SDL_GetScancodeName(sc), n.sdl);
    ASSERT_NE(pc_key(sc), nullptr) << n.sdl;
    EXPECT_EQ(key_scan_by_name(n.sdl), pc_key(sc)->scan) << n.sdl;
  }
  EXPECT_EQ(key_scan_by_name("left alt"), kScanAlt) << "any case";
  EXPECT_EQ(key_scan_by_name("Right Ctrl"), kScanCtrl);
  EXPECT_EQ(key_scan_by_name("Z"), kScanZ);
  for (const char* bad : {"", "Alt", "Foo", "Left  Alt", "Z,", "Left GUI", "Keypad 10"})
    EXPECT_EQ(key_scan_by_name(bad), 0) << bad;
}

TEST(SdlKeys, KeysMapToTheirPcScanCodes) {
  const std::pair<SDL_Scancode, int> cases[] = {
      {SDL_SCANCODE_ESCAPE, 1},    {SDL_SCANCODE_A, 30},    {SDL_SCANCODE_RETURN, 28},
      {SDL_SCANCODE_KP_ENTER, 28}, {SDL_SCANCODE_LEFT, 75}, {SDL_SCANCODE_KP_4, 75},
      {SDL_SCANCODE_RALT, 56},     {SDL_SCANCODE_F12, 88},  {SDL_SCANCODE_KP_PERIOD, 83}};
  for (auto [sc, scan] : cases) {
    const KeyDef* k = pc_key(sc);
    // Fatal, because the next line dereferences k.
    ASSERT_NE(k, nullptr) << sc;
    EXPECT_EQ(k->scan, scan) << sc;
  }
  // Left and keypad 4 share scan code 75, so only kind tells them apart.
  EXPECT_EQ(pc_key(SDL_SCANCODE_LEFT)->kind, KeyKind::Grey);
  EXPECT_EQ(pc_key(SDL_SCANCODE_KP_4)->kind, KeyKind::Keypad);
  EXPECT_EQ(pc_key(SDL_SCANCODE_APPLICATION), nullptr);
}

}  // namespace
}  // namespace vpc::detail
