// Dialog keys and click bands, buttons and the line editor.
#include "dialogs.h"

#include <string>

#include "buttons.h"
#include "text_entry.h"
#include "toolkit_fixture.h"

using namespace azmel;

using namespace toolkit_test;

namespace {

class DialogsTest : public ToolkitTest {
 protected:
  // The base fixture has to be ready before the pointer is made. The pointer is then hidden, so
  // that it does not show up in the pixels and snapshots the tests compare.
  void SetUp() override {
    ToolkitTest::SetUp();
    freshPointer(true);
    pointer->hidePointer();
  }
};

TEST_F(DialogsTest, YesNoByKeyIgnoresThePointer) {
  // The pointer rests on Yes, the key says no.
  script({moveTo(140, 260), key('n')});
  EXPECT_FALSE(askYesNo(100, 200, "Do you want to Quit?"));
  // (400, 260) lies inside the No band, yet the key alone decides.
  script({moveTo(400, 260), key('Y')});
  EXPECT_TRUE(askYesNo(100, 200, "Do you want to Quit?"));
}

TEST_F(DialogsTest, YesNoClickBands) {
  struct Case {
    int x, y;
    bool taken, yes;
  };
  // Dialog at (100, 200): Yes band x 150..210, No band 355..405, rows 250..290.
  const Case cases[] = {
      {150, 250, true, true},   {210, 290, true, true},   {355, 270, true, false},
      {405, 250, true, false},  {211, 270, false, false}, {180, 249, false, false},
      {406, 270, false, false},
  };
  // A click on No and an ignored click followed by n both return false, so the returned value
  // cannot tell them apart. What remains in the queue does: one event if the click was taken, none
  // if it was passed over.
  for (const Case& c : cases) {
    // An input outside the bands is ignored; the "n" behind it then answers.
    script({click(c.x, c.y), key('n')});
    bool yes = askYesNo(100, 200, "Do you want to Quit?");
    if (c.taken) {
      EXPECT_EQ(yes, c.yes) << c.x << "," << c.y;
      EXPECT_EQ(fake().events.size(), 1u) << "the click ended the wait";
      // script adds to the queue, so the unused n must go or it would answer the next case.
      fake().events.clear();
    } else {
      EXPECT_FALSE(yes) << c.x << "," << c.y;
      EXPECT_TRUE(fake().events.empty());
    }
  }
}

TEST_F(DialogsTest, YesNoInThePanelConvertsToViewportCoordinates) {
  // The viewport's origin is (93, 140), so the click at (180, 280) is (87, 140) inside the panel,
  // within Yes. Compared unconverted, 180 would miss the band's end at 145.
  bgi::set_viewport(93, 140, 548, 396, true);
  // Yes spans panel x 85..145 at (35, 75): screen x 178..238, rows 265..305.
  script({click(180, 280)});
  EXPECT_TRUE(askYesNo(35, 75, "Do you want to Quit?"));
}

TEST_F(DialogsTest, DialogsRestoreTheScreen) {
  // Stripes of changing colour make a background on which a patch put back in the wrong row would
  // show, as it might not on a plain one.
  for (int y = 0; y < 480; y += 2) {
    bgi::set_color(y % 16);
    bgi::line(0, y, 639, y);
  }
  Screen before = snapshot();
  script({key('y')});
  askYesNo(100, 200, "Do you want to Quit?");
  EXPECT_EQ(snapshot(), before);
  script({key('o')});
  showResult(true, "Correct", "", false);
  EXPECT_EQ(snapshot(), before);
  script({key('a'), key(13)});
  EXPECT_EQ(askText(140, 55, "Type year to search for"), "a");
  EXPECT_EQ(snapshot(), before);
}

TEST_F(DialogsTest, ResultEndsOnItsKeysAndTheFixedArea) {
  // The two clicks are opposite corners of the accepted area, so x 300 to 360 and y 425 to 450 all
  // include their edges.
  for (Event e : {key('o'), key('O'), key(13), click(300, 425), click(360, 450)}) {
    script({e});
    showResult(false, "Wrong", "The answer was 1956", false);
    EXPECT_TRUE(fake().events.empty());
  }
  // The clicks at 299 and 361 fall one pixel outside. Had any of the first three inputs ended the
  // wait, events would remain in the queue.
  script({click(299, 430), click(361, 430), key('x'), key('o')});
  showResult(true, "Correct", "", false);
  EXPECT_TRUE(fake().events.empty());
}

TEST_F(DialogsTest, ResultInsideTheBoardPanelShowsWholeAndLeavesThePanelAsFound) {
  auto paintCyan = [] {
    bgi::set_viewport(0, 0, 639, 479, true);
    bgi::set_fill_style(bgi::kSolidFill, bgi::kCyan);
    bgi::bar(0, 0, 639, 479);
    bgi::set_viewport(93, 140, 548, 396, true);
  };
  paintCyan();
  try {
    // With nothing queued the wait throws, and the dialog stays on the screen where its pixels can
    // be examined.
    showResult(false, "Wrong", "The answer was 1956", false);
  } catch (const OutOfInput&) {
  }
  // The OK button lies below the panel's edge, at screen y 425..450.
  bgi::set_viewport(0, 0, 639, 479, true);
  bool buttonShown = false;
  for (int y = 425; y <= 450 && !buttonShown; ++y)
    for (int x = 293; x <= 353; ++x)
      if (bgi::get_pixel(x, y) != bgi::kCyan) buttonShown = true;
  EXPECT_TRUE(buttonShown);
  EXPECT_NE(bgi::get_pixel(143 + 5, 140 + 318), bgi::kCyan);  // the box's lower edge
  // The abandoned dialog is still showing, so the background and the panel viewport are set up
  // afresh before the run that is compared.
  paintCyan();
  const auto before = snapshot();
  script({key('o')});
  showResult(false, "Wrong", "The answer was 1956", false);
  EXPECT_EQ(snapshot(), before);
  bgi::ViewPort v;
  // Equal pixels do not prove that the viewport came back, so its edges and clipping are checked
  // separately. Later drawing in the panel depends on them.
  bgi::get_view_settings(&v);
  EXPECT_EQ(v.left, 93);
  EXPECT_EQ(v.bottom, 396);
  EXPECT_TRUE(v.clip);
}

TEST_F(DialogsTest, ResultTextsSitHigherWithASecondLine) {
  // The text rows of a one-line result start lower than those of a two-line one.
  auto firstBlackRow = [] {
    bgi::set_viewport(0, 0, 639, 479, true);
    for (int y = 215; y < 270; ++y)
      for (int x = 60; x < 400; ++x)
        if (bgi::get_pixel(x, y) == bgi::kBlack) return y;
    return -1;
  };
  // Stop before the wait by giving no input; the dialog is drawn by then.
  try {
    showResult(true, "Correct", "", false);
  } catch (const OutOfInput&) {
  }
  int single = firstBlackRow();
  // The first dialog must be wiped or its black text would be measured again. firstBlackRow has
  // already selected the full screen, so this clears all of it.
  bgi::clear_viewport();
  try {
    showResult(true, "Correct", "Second", false);
  } catch (const OutOfInput&) {
  }
  int pair = firstBlackRow();
  // firstBlackRow gives -1 when it finds no black, which fails the lower bounds here instead of
  // passing as a very high row.
  EXPECT_GE(single, 235);
  EXPECT_GE(pair, 220);
  EXPECT_LT(pair, 235);
}

TEST_F(DialogsTest, PlayerCountByKeyAndBand) {
  for (char k : {'1', '2', '3', '4'}) {
    script({moveTo(10, 10), key(k)});
    EXPECT_EQ(askPlayerCount(135, 215, "How many players?"), k - '0');
  }
  struct Case {
    int dx;
    int answer;  // 0 = ignored
  };
  // Bands strictly inside x+24..x+96, x+97..x+180, x+181..x+264, x+265..x+340.
  const Case cases[] = {{25, 1},  {95, 1},  {96, 0},  {98, 2},  {179, 2}, {182, 3},
                        {263, 3}, {266, 4}, {339, 4}, {340, 0}, {24, 0}};
  // The 4 queued behind the click answers when the click is ignored. Band edges themselves belong
  // to nobody: 95 gives 1, 96 is ignored and 98 gives 2.
  for (const Case& c : cases) {
    script({click(135 + c.dx, 215 + 70), key('4')});
    int answer = askPlayerCount(135, 215, "How many players?");
    EXPECT_EQ(answer, c.answer ? c.answer : 4) << c.dx;
    fake().events.clear();
  }
  // A click below the row is no answer either.
  script({click(135 + 50, 215 + 91), key('2')});
  EXPECT_EQ(askPlayerCount(135, 215, "How many players?"), 2);
}

TEST_F(DialogsTest, TextEntryLimitBackspaceAndEsc) {
  std::vector<Event> keys;
  // The letters run a to z and then a to e. The limit of 30 stops at d, the last e is refused, and
  // Backspace removes the d, leaving 26 + 3 = 29.
  for (int i = 0; i < 31; ++i) keys.push_back(key(static_cast<char>('a' + i % 26)));
  keys.push_back(key(8));
  keys.push_back(key(13));
  for (const Event& e : keys) fake().events.push_back(e);
  std::string text = askText(140, 55, "Type a Person's Name to search for");
  EXPECT_EQ(text.size(), 29u) << "the 31st key is refused, Backspace drops the 30th";
  EXPECT_EQ(text, std::string("abcdefghijklmnopqrstuvwxyzabc"));

  script({key('J'), key('o'), key(27)});
  EXPECT_EQ(askText(140, 55, "Type year to search for"), "Jo") << "Esc keeps what was typed";
  script({key(27)});
  EXPECT_EQ(askText(140, 55, "Type year to search for"), "");
  script({key(8), key(8), key('x'), scan(kLeft), key(13)});
  EXPECT_EQ(askText(140, 55, "Type year to search for"), "x")
      << "Backspace on empty and extended keys do nothing";
}

TEST_F(DialogsTest, LineEditorErasesWhatItDrew) {
  bgi::set_fill_style(bgi::kSolidFill, bgi::kWhite);
  bgi::bar(0, 0, 639, 479);
  Screen before = snapshot();
  // editLine is handed a background and a limit but no font or text colour, so these are set
  // before the call.
  bgi::set_color(bgi::kBlack);
  bgi::set_text_style(bgi::kSmallFont, bgi::kHorizDir, 5);
  bgi::set_text_justify(bgi::kLeftText, bgi::kTopText);
  std::string text;
  script({key('W'), key('g'), key(8), key(8), key(13)});
  // The colour passed is the white painted behind the text; erasing in another colour would leave
  // marks in the snapshot.
  editLine(text, 100, 100, bgi::kWhite, 12);
  EXPECT_EQ(text, "");
  EXPECT_EQ(snapshot(), before) << "typed letters and the cursor mark are gone again";

  script({key('a')});
  editLine(text, 100, 100, bgi::kWhite, 0);
  EXPECT_EQ(text, "");
  EXPECT_EQ(fake().events.size(), 1u) << "a limit of 0 reads nothing";
}

// Wide letters fill the field before the character limit: the editor stops at
// its window's edge, and the screen outside the dialog is left as it was.
TEST_F(DialogsTest, TextEntryStaysInsideItsWindow) {
  struct Case {
    const char* what;
    char letter;
    int count;
    bool player;  // the player-name dialog, else the search dialog
    size_t kept;  // 0: fewer than typed, but some
  };
  // Where kept is 0 the exact number depends on letter widths, so only a range is required: more
  // than 5 and fewer than were typed. The other two cases end at a character limit, 12 for a name
  // and 30 for a search.
  const Case cases[] = {
      {"thirty wide letters", 'W', 30, false, 0},
      {"forty wide letters", 'M', 40, false, 0},
      {"fourteen wide letters in a name", 'W', 14, true, 12},
      {"thirty narrow letters", 'i', 30, false, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bgi::set_viewport(0, 0, 639, 479, true);
    bgi::set_fill_style(bgi::kSolidFill, bgi::kCyan);
    bgi::bar(0, 0, 639, 479);
    const Screen before = snapshot();
    for (int i = 0; i < c.count; ++i) fake().events.push_back(key(c.letter));
    script({key(13)});
    std::string text = "Old";
    if (c.player)
      askPlayerName(1, text);
    else
      text = askText(140, 55, "Type a Movie Name to search for");
    EXPECT_TRUE(fake().events.empty());
    EXPECT_EQ(snapshot(), before) << "the dialog left letters behind";
    // Comparing against a run of the same length checks every letter whatever the count, and also
    // shows that nothing of "Old" survives in the name.
    EXPECT_EQ(text, std::string(text.size(), c.letter));
    if (c.kept > 0) {
      EXPECT_EQ(text.size(), c.kept);
    } else {
      EXPECT_LT(text.size(), static_cast<size_t>(c.count));
      EXPECT_GT(text.size(), 5u);
    }
  }
}

TEST_F(DialogsTest, PlayerNameEditsThatPlayer) {
  std::string second = "Old";
  script({key('A'), key('n'), key('n'), key(13)});
  askPlayerName(2, second);
  EXPECT_EQ(second, "Ann");
  std::vector<Event> keys(14, key('z'));
  for (const Event& e : keys) fake().events.push_back(e);
  script({key(13)});
  std::string third = "Player 3";
  askPlayerName(3, third);
  EXPECT_EQ(third, std::string(12, 'z'));
}

TEST_F(DialogsTest, ButtonLooks) {
  bgi::set_fill_style(bgi::kSolidFill, bgi::kWhite);
  bgi::bar(0, 0, 639, 479);
  drawButton(100, 100, "Quit", true);
  drawButton(200, 100, "Roll", true);
  // Both buttons are sampled at the same offset, 5 right and 20 down, so only the caption can
  // account for the different face colours.
  EXPECT_EQ(bgi::get_pixel(105, 120), bgi::kLightRed);
  EXPECT_EQ(bgi::get_pixel(205, 120), bgi::kLightGray);
  EXPECT_EQ(bgi::get_pixel(100, 100), bgi::kBlack) << "outline";
  EXPECT_EQ(bgi::get_pixel(230, 101), bgi::kWhite) << "raised: light top edge";
  EXPECT_EQ(bgi::get_pixel(230, 124), bgi::kDarkGray) << "raised: dark bottom edge";
  drawSizedButton(120, 452, 120, 25, "Board Game", true);
  EXPECT_EQ(bgi::get_pixel(125, 455), bgi::kLightGray);
  // The caption lies inside the button.
  int black = 0;
  // The button spans x 120 to 240 and y 452 to 477. The scan begins one pixel inside, so the black
  // outline is not mistaken for the caption.
  for (int y = 453; y < 477; ++y)
    for (int x = 121; x < 240; ++x) black += bgi::get_pixel(x, y) == bgi::kBlack;
  EXPECT_GT(black, 20);
  for (int x = 100; x < 260; ++x)
    EXPECT_EQ(bgi::get_pixel(x, 451), bgi::kWhite) << "caption spills above: " << x;
}

}  // namespace
