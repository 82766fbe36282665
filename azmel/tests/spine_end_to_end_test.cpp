// The whole program, headless, on a fixture disk: start-up, main menu, the
// board game frame, the fact sheet and the closing screen, with and without
// a mouse.
#include <gtest/gtest.h>
#include <vpc/testkit.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "pcx_fixture.h"
#include "settings_file.h"

using namespace azmel;

namespace {

using vpc::testkit::Image;
using vpc::testkit::Rgb;
using vpc::testkit::RunOptions;
using vpc::testkit::RunResult;
using vpc::testkit::TempDir;

// The 16 standard colours as the screenshots show them.
Rgb ega(int c) {
  // The index is not checked: callers must pass 0 to 15.
  static const Rgb kColours[16] = {
      {0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
      {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
      {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
      {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255},
  };
  return kColours[c];
}

const std::string kProgram = std::string(VPC_DISK_DIR) + "/azmel";

// Pictures in colours of their own, so that each screen is known by its background.
void writeFixtureDisk(const TempDir& dir, const std::string& folder = "") {
  // With folder "disk" the names become "disk/neon2.pic" and so on; with none the files land in
  // the scratch folder itself.
  std::string at = folder.empty() ? "" : folder + "/";
  // A failed ASSERT leaves only this helper. The calling test carries on with an incomplete disk,
  // so look at the first failure reported.
  ASSERT_TRUE(dir.copy_from(std::string(VPC_DISK_DIR) + "/azmel_bp.dat", at + "azmel_bp.dat"));
  // Colour 1 marks the title and closing screens, 2 the main menu, 8 the board and 3 the fact
  // sheet. The tests below recognise the screens by these numbers, so change them together.
  ASSERT_TRUE(
      dir.write(at + "neon2.pic", pcx_fixture::picture(0, 479, [](int, int) { return 1; })));
  ASSERT_TRUE(
      dir.write(at + "azmel4.pic", pcx_fixture::picture(0, 479, [](int, int) { return 2; })));
  ASSERT_TRUE(
      dir.write(at + "azmel1.pic", pcx_fixture::picture(0, 479, [](int, int) { return 8; })));
  ASSERT_TRUE(
      dir.write(at + "azmel2.pic", pcx_fixture::picture(0, 479, [](int, int) { return 3; })));
}

// The main menu: the menu picture, the black strip at the right, three buttons.
void expectMainMenu(const Image& shot) {
  // Checked before any pixel is read; a shot that was not taken fails here and skips the rest of
  // this helper.
  ASSERT_TRUE(shot.valid());
  EXPECT_EQ(shot.at(300, 200), ega(2));
  EXPECT_EQ(shot.at(635, 200), ega(0));
  EXPECT_EQ(shot.at(124, 456), ega(7)) << "Board Game button";
  EXPECT_EQ(shot.at(264, 456), ega(7)) << "Fact Sheet button";
  EXPECT_EQ(shot.at(404, 456), ega(12)) << "Quit button";
  // Letter shapes are not compared. Enough black pixels inside the button show that a caption was
  // drawn.
  EXPECT_GT(shot.count(ega(0), 121, 453, 239, 476), 30) << "caption of Board Game";
}

// The board frame: board picture, yellow panel outline, the panel drawn.
void expectBoardFrame(const Image& shot) {
  ASSERT_TRUE(shot.valid());
  EXPECT_EQ(shot.at(300, 10), ega(8)) << "board picture";
  EXPECT_EQ(shot.at(94, 300), ega(14)) << "yellow frame round the panel";
  EXPECT_EQ(shot.at(547, 300), ega(14));
}

// Goes through the menu by click and by key, answers the quit question first with no and then with
// yes, visits the fact sheet and leaves by the closing screen.
TEST(SpineEndToEnd, MouseTourEndsAtTheClosingScreen) {
  TempDir dir;
  writeFixtureDisk(dir);
  RunOptions o;
  o.limit_seconds = 60;
  // Shots come at least 0.8 seconds after the press or click before them, to give the new screen
  // time to appear. The key 2 answers the player-count question, and the moves to (10, 10) keep
  // the pointer off the points tested on the fact sheet.
  o.script = R"(
at 1.0 shot title.png
at 1.5 click left
at 2.5 shot menu.png
at 3.0 mouse 150 460
at 3.1 click left
at 4.0 shot players.png
at 4.5 press 2
at 6.0 shot panel.png
at 6.5 press q
at 7.5 shot quit.png
at 8.0 press n
at 8.8 shot after_no.png
at 9.0 press q
at 10.0 press y
at 11.0 shot menu2.png
at 11.2 mouse 10 10
at 11.5 press f
at 13.0 shot facts.png
at 13.5 mouse 10 10
at 13.6 press q
at 15.0 press q
at 16.0 shot closing.png
at 16.5 press Space
)";
  RunResult r = vpc::testkit::run(kProgram, dir, o);
  // The last key, Space, must end the program from the closing screen; ok() is asked first because
  // the pictures mean little after a failed run.
  ASSERT_TRUE(r.ok()) << vpc::testkit::describe(r);
  EXPECT_EQ(r.out, "");

  Image title = r.shot("title.png");
  ASSERT_TRUE(title.valid());
  EXPECT_EQ(title.at(300, 200), ega(1)) << "title picture";
  EXPECT_GT(title.count(ega(4), 150, 450, 490, 470), 50) << "the red continue prompt";

  expectMainMenu(r.shot("menu.png"));

  Image players = r.shot("players.png");
  ASSERT_TRUE(players.valid());
  EXPECT_EQ(players.at(140, 225), ega(9)) << "player-count dialog title bar";
  EXPECT_EQ(players.at(300, 245), ega(15)) << "dialog body";

  Image panel = r.shot("panel.png");
  expectBoardFrame(panel);
  EXPECT_EQ(panel.at(300, 10), ega(8));
  // Tokens on square 1 stand at x 30 or 70 and y 20 or 60. The added 8 moves the test point from
  // the token's corner into its body.
  EXPECT_EQ(panel.at(30 + 8, 20 + 8), ega(4)) << "token 1 on square 1";
  EXPECT_EQ(panel.at(30 + 8, 60 + 8), ega(1)) << "token 2 on square 1";
  // The board picture's own colour shows through where a third token would stand.
  EXPECT_EQ(panel.at(70 + 8, 20 + 8), ega(8)) << "no token 3 with two players";

  Image quit = r.shot("quit.png");
  ASSERT_TRUE(quit.valid());
  // The dialog is placed from the panel's corner (93, 140), so this point is (133, 220).
  EXPECT_EQ(quit.at(93 + 40, 140 + 80), ega(9)) << "the quit question's title bar";

  // No goes back to the running game: the panel again, tokens in place.
  Image afterNo = r.shot("after_no.png");
  expectBoardFrame(afterNo);
  EXPECT_EQ(afterNo.at(30 + 8, 20 + 8), ega(4));
  // Not one pixel in the title bar's colour may be left where the question stood.
  EXPECT_EQ(afterNo.count(ega(9), 200, 216, 380, 234), 0) << "the question is gone";

  expectMainMenu(r.shot("menu2.png"));

  Image facts = r.shot("facts.png");
  ASSERT_TRUE(facts.valid());
  EXPECT_EQ(facts.at(200, 100), ega(3)) << "fact-sheet background";
  EXPECT_EQ(facts.at(60, 215), ega(15)) << "the fact sheet";

  Image closing = r.shot("closing.png");
  ASSERT_TRUE(closing.valid());
  EXPECT_EQ(closing.at(300, 200), ega(1)) << "closing picture";
  EXPECT_GT(closing.count(ega(4), 150, 450, 490, 470), 50);
}

// The same way in and out with the platform's mouse switched off, so the program has to explain
// its keys first and draw a pointer of its own.
TEST(SpineEndToEnd, KeypadTourWithoutAMouse) {
  TempDir dir;
  writeFixtureDisk(dir);
  RunOptions o;
  o.limit_seconds = 60;
  o.env = {{"VPC_MOUSE", "0"}};
  // The 'a' must be ignored by the usage page. Had it closed the page, Ins would have reached the
  // title screen instead, and the title shot could show something else.
  o.script = R"(
at 1.0 shot usage.png
at 1.5 press a
at 2.0 press Ins
at 3.0 shot title.png
at 3.5 press Space
at 4.5 shot menu.png
at 5.0 press Down
at 5.5 shot moved.png
at 6.0 press q
at 7.5 shot closing.png
at 8.0 press Enter
)";
  RunResult r = vpc::testkit::run(kProgram, dir, o);
  ASSERT_TRUE(r.ok()) << vpc::testkit::describe(r);

  Image usage = r.shot("usage.png");
  ASSERT_TRUE(usage.valid());
  EXPECT_EQ(usage.at(135, 300), ega(13)) << "keyboard usage page border";
  EXPECT_EQ(usage.at(145, 440), ega(15));
  EXPECT_GT(usage.count(ega(4), 200, 95, 450, 125), 50) << "\"Keyboard Usage\" in red";
  EXPECT_GT(usage.count(ega(0), 150, 130, 500, 400), 500) << "the explanation";
  EXPECT_GT(usage.count(ega(2), 150, 420, 490, 440), 30) << "the green button prompt";

  Image title = r.shot("title.png");
  ASSERT_TRUE(title.valid());
  EXPECT_EQ(title.at(300, 200), ega(1)) << "an ordinary key did not end the usage page; Ins did";

  // The emulated arrow is drawn into the screen at (75, 375).
  Image menu = r.shot("menu.png");
  expectMainMenu(menu);
  // White at offset 4 and black at offset 1 are the arrow's body and its edge.
  EXPECT_EQ(menu.at(75 + 4, 375 + 4), ega(15));
  EXPECT_EQ(menu.at(75 + 1, 375 + 1), ega(0));
  // One keypad step down moves it by 25 pixels and restores what it covered.
  Image moved = r.shot("moved.png");
  ASSERT_TRUE(moved.valid());
  // Colour 2 is the menu picture, back in place at (79, 379) after the arrow has gone.
  EXPECT_EQ(moved.at(75 + 4, 375 + 4), ega(2));
  EXPECT_EQ(moved.at(75 + 4, 400 + 4), ega(15));

  Image closing = r.shot("closing.png");
  ASSERT_TRUE(closing.valid());
  EXPECT_EQ(closing.at(300, 200), ega(1));
}

// The file asks for two players and the arguments for three; the number of tokens on the board
// shows which one won.
TEST(SpineEndToEnd, CommandLineOptionsWinOverTheSettingsFile) {
  TempDir dir;
  writeFixtureDisk(dir);
  Settings s;
  s.playerCount = 2;
  s.trueFalseMode = false;
  ASSERT_TRUE(dir.write("azmel.ini", formatSettings(s)));
  RunOptions o;
  o.limit_seconds = 30;
  o.args = {"t", "3"};
  // After 'b' no key answers a player-count question. If the program still asked, the dialog would
  // be in the shot and the checks below would fail.
  o.script = R"(
at 1.0 press Space
at 2.0 press b
at 4.0 shot panel.png
at 5.0 close
)";
  RunResult r = vpc::testkit::run(kProgram, dir, o);
  ASSERT_TRUE(r.ok()) << vpc::testkit::describe(r);
  Image panel = r.shot("panel.png");
  expectBoardFrame(panel);
  // Three tokens and no player-count question.
  EXPECT_EQ(panel.at(70 + 8, 20 + 8), ega(2)) << "token 3";
  EXPECT_EQ(panel.at(70 + 8, 60 + 8), ega(8)) << "no token 4";
  EXPECT_EQ(panel.count(ega(9), 200, 216, 380, 234), 0) << "no dialog title bar";
}

// A picture the game cannot go on without (the menu's, the board, the closing
// picture) that is missing, empty, cut short or no picture at all ends it with
// the message, instead of leaving the last screen under whatever it held.
TEST(SpineEndToEnd, ARequiredPictureThatCannotBeShownAborts) {
  struct Needed {
    const char* name;
    const char* script;
  };
  const Needed needed[] = {
      {"azmel4.pic", "at 1.0 press Space\n"},
      {"azmel1.pic", "at 1.0 press Space\nat 2.0 press b\n"},
      // At the start the title may do without it; at the end it may not.
      {"neon2.pic", "at 1.0 press Space\nat 2.0 press q\n"},
  };
  using vpc::testkit::FileKind;
  struct Kind {
    const char* what;
    FileKind kind;
    std::string bytes;  // written in place of the picture when kind is good
  };
  const std::vector<uint8_t> good = pcx_fixture::picture(0, 479, [](int, int) { return 6; });
  std::string zeroedHeader(good.begin(), good.end());
  std::fill(zeroedHeader.begin(), zeroedHeader.begin() + 128, '\0');
  const Kind kinds[] = {
      {"missing", FileKind::missing, ""},
      {"empty", FileKind::empty, ""},
      {"cut short", FileKind::truncated, ""},
      {"a header of zeros", FileKind::good, zeroedHeader},
      {"text", FileKind::good, std::string(3000, 'x')},
  };
  for (const Needed& n : needed) {
    for (const Kind& k : kinds) {
      SCOPED_TRACE(std::string(n.name) + ", " + k.what);
      TempDir dir;
      writeFixtureDisk(dir);
      const std::string bytes =
          k.kind == FileKind::good ? k.bytes : std::string(good.begin(), good.end());
      ASSERT_EQ(vpc::testkit::make_file(k.kind, dir.file(n.name), bytes), "");
      RunOptions o;
      o.limit_seconds = 30;
      o.script = n.script;
      RunResult r = vpc::testkit::run(kProgram, dir, o);
      EXPECT_EQ(r.exit_code, 1) << vpc::testkit::describe(r);
      EXPECT_EQ(r.err, "Can not load board, aborting ...\n");
      EXPECT_EQ(r.out, "");
    }
  }
}

TEST(SpineEndToEnd, StartsFromAnotherFolder) {
  TempDir dir;
  // The data goes into "disk" beside the copied program, while the run starts one level up, where
  // there are no pictures. The menu can appear only if the program finds its data folder by
  // itself.
  writeFixtureDisk(dir, "disk");
  ASSERT_TRUE(dir.copy_from(kProgram, "disk/azmel"));
  // The copy must be executable for its owner before it can be started.
  std::filesystem::permissions(dir.file("disk/azmel"), std::filesystem::perms::owner_all);
  RunOptions o;
  o.limit_seconds = 30;
  o.script = R"(
at 1.0 press Space
at 2.0 shot menu.png
at 3.0 close
)";
  RunResult r = vpc::testkit::run(dir.file("disk/azmel"), dir, o);
  ASSERT_TRUE(r.ok()) << vpc::testkit::describe(r);
  expectMainMenu(r.shot("menu.png"));
}

}  // namespace

// Relative platform paths name files from where the program was started, even
// though it moves into its data folder before the platform reads them.
TEST(SpineEndToEnd, RelativePlatformPathsMeanTheStartingFolder) {
  TempDir dir;
  writeFixtureDisk(dir, "disk");
  ASSERT_TRUE(dir.copy_from(kProgram, "disk/azmel"));
  std::filesystem::permissions(dir.file("disk/azmel"), std::filesystem::perms::owner_all);
  // Script and shots lie in the starting folder, not in "disk". Resolved after the change of
  // folder, "script.txt" would mean "disk/script.txt", which does not exist.
  ASSERT_TRUE(dir.write("script.txt", "at 1.0 press Space\nat 2.0 shot menu.png\nat 3.0 close\n"));
  // Writing a file into it makes sure that the shots folder exists before the run.
  ASSERT_TRUE(dir.write("shots/.keep", ""));
  RunOptions o;
  o.limit_seconds = 30;
  o.env = {{"VPC_INPUT", "script.txt"}, {"VPC_SHOTS", "shots"}};
  RunResult r = vpc::testkit::run(dir.file("disk/azmel"), dir, o);
  ASSERT_TRUE(r.ok()) << vpc::testkit::describe(r);
  // Loaded by its path because VPC_SHOTS sends the pictures to this folder.
  expectMainMenu(Image::load(dir.file("shots/menu.png")));
}

// A controller alone: A passes the title, the stick carries the pointer (from
// where the program puts it, 75, 375) onto "Board Game" and then onto the
// player-count dialog's "2", and A clicks both.
TEST(SpineEndToEnd, ControllerAloneIntoABoardGame) {
  TempDir dir;
  writeFixtureDisk(dir);
  RunOptions o;
  o.limit_seconds = 60;
  // At 480 pixels a second pushed all the way: 105 right and 90 down, then
  // 100 right and 170 up.
  o.script = R"(
at 1.0 pad a down
at 1.1 pad a up
at 2.5 shot menu.png
at 3.0 pad leftx 32767
at 3.0 pad lefty 32767
at 3.1875 pad lefty 0
at 3.21875 pad leftx 0
at 3.5 pad a down
at 3.6 pad a up
at 4.5 shot players.png
at 5.0 pad leftx 32767
at 5.0 pad lefty -32768
at 5.208333 pad leftx 0
at 5.354167 pad lefty 0
at 5.5 pad a down
at 5.6 pad a up
at 7.0 shot panel.png
at 7.5 close
)";
  RunResult r = vpc::testkit::run(kProgram, dir, o);
  ASSERT_TRUE(r.ok()) << vpc::testkit::describe(r);
  expectMainMenu(r.shot("menu.png"));
  Image players = r.shot("players.png");
  ASSERT_TRUE(players.valid());
  EXPECT_EQ(players.at(140, 225), ega(9)) << "player-count dialog title bar";
  Image panel = r.shot("panel.png");
  expectBoardFrame(panel);
  EXPECT_EQ(panel.at(30 + 8, 20 + 8), ega(4)) << "token 1 on square 1";
  EXPECT_EQ(panel.at(30 + 8, 60 + 8), ega(1)) << "token 2 on square 1";
  EXPECT_EQ(panel.at(70 + 8, 20 + 8), ega(8)) << "no token 3 with two players";
}
