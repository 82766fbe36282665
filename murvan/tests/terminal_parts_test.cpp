/*
 * Checks the pieces of terminal handling that need no terminal: input bytes decoded into PC keys,
 * text chosen for code page characters, the screen shadow kept in a file, and the Linux console's
 * screen image. Decoder tests feed raw bytes and look at the fields that fill up. Shadow tests go
 * through format_shadow and parse_shadow in memory, or through save_shadow and load_shadow in a
 * temporary folder, damaging the bytes or the folder in between. Two of them set XDG_RUNTIME_DIR
 * or TMPDIR, which the whole process shares, so they unset them at their end.
 */
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "glyph_text.h"
#include "key_decoder.h"
#include "shadow_file.h"
#include "vpc/testkit.h"

namespace murvan {
namespace {

// Joins the decoded keys into one string, so a table row can state them as a literal; where one
// key ends and the next begins is not checked. With flush, a sequence still open after the last
// byte is settled as if nothing more will come, which is how a lone Esc becomes a key.
std::string decode(const std::string& bytes, bool flush = true, bool redirected = false) {
  KeyDecoder d(redirected);
  d.feed(bytes.data(), bytes.size());
  if (flush) d.flush_partial();
  std::string out;
  for (const std::string& k : d.keys) out += k;
  return out;
}

TEST(MurvanKeyDecoder, TerminalSequencesBecomePcKeys) {
  // An extended PC key is a zero byte and a scan code. The zero is built with an explicit length
  // because a string made from a plain "\0" literal would be empty.
  const std::string z(1, '\0');
  const struct {
    std::string bytes;
    std::string keys;
  } cases[] = {
      {"abc", "abc"},
      {"\x1b[A\x1b[B\x1b[C\x1b[D", z + "H" + z + "P" + z + "M" + z + "K"},
      {"\x1bOA\x1bOP", z + "H" + z + ";"},  // application cursor keys, F1
      {"\x1b[1;5A", z + "H"},               // with a modifier
      {"\x1b[5~\x1b[6~\x1b[3~", z + "I" + z + "Q" + z + "S"},
      {"\x1b[H\x1b[F\x1b[2~", z + "G" + z + "O" + z + "R"},
      {"\x1b[15~\x1b[24~", z + "?" + z + "\x86"},  // F5, F12
      {"\x1b", "\x1b"},                            // a lone Esc once nothing follows
      {"\x1bx", "\x1bx"},
      {"\x7f", "\b"},
      {"\r", "\r"},
      {"\xc3\xbc", "\x81"},                  // UTF-8 into the code page
      {"\xe2\x82\xac", ""},                  // not in it: dropped
      {"\x1b[99~", ""},                      // unknown sequences vanish
      {"\x1b[<0;10;5M\x1b[<0;10;5mq", "q"},  // mouse reports are not keys
      {"\x1b[M !!q", "q"},
      {"\n", "\r"},  // Enter typed before raw mode, made a line end
  };
  for (const auto& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << testing::PrintToString(c.bytes);
}

// Compared with the terminal case, 0x7f stays 0x7f instead of becoming a backspace, and 0xe9
// passes through without being taken for the start of a UTF-8 character. A zero byte pairs with
// the byte after it, so 0 P 0 0 q gives the extended key P, nothing for the pair of zeros, then q.
// A single zero at the end of the input comes out as itself.
TEST(MurvanKeyDecoder, RedirectedBytesAreKeysAndTerminalSequencesToo) {
  const std::string z(1, '\0');
  const struct {
    std::string bytes;
    std::string keys;
  } cases[] = {
      {"\x1b[B\x1bOB", z + "P" + z + "P"},
      {z + "P" + z + z + "q", z + "P" + "q"},        // 0 and 0 is no key
      {"\x03\x1a\x7f\xe9\n", "\x03\x1a\x7f\xe9\r"},  // bytes as they are, a line end as Enter
      {z, z},
  };
  // Ctrl-C and Ctrl-Z there are keys, not requests: they come out as bytes.
  for (const auto& c : cases)
    EXPECT_EQ(decode(c.bytes, true, true), c.keys) << testing::PrintToString(c.bytes);
}

// The codes are positions in the PC code page, not in the locale's set: 0x82 is e acute, which
// ISO-8859-1 has at 0xE9 and ASCII lacks, hence "?". The same number can mean different characters
// in the two sets, so a code must be converted, not passed on as a byte.
TEST(MurvanGlyphText, OutsideUtf8TheLocalesCharactersOrAsciiStandIns) {
  const struct {
    const char* codeset;
    uint8_t code;
    std::string text;
  } cases[] = {
      {"UTF-8", 0xC9, "\xE2\x95\x94"},  // the frame's corner
      {"ISO-8859-1", 0x82, "\xE9"},     // e acute, the locale's own
      {"ISO-8859-1", 0xC9, "+"},        // no box drawing: stand-ins
      {"ISO-8859-1", 0xCD, "="},       {"ISO-8859-1", 0xBA, "|"},     {"ISO-8859-1", 0xC4, "-"},
      {"ISO-8859-1", 0xDB, "#"},       {"ANSI_X3.4-1968", 0x82, "?"}, {"ANSI_X3.4-1968", 'A', "A"},
      {"ANSI_X3.4-1968", 0xFF, " "},
  };
  for (const auto& c : cases) {
    // The braces widen the code to int, so a failure prints a number and not a raw character.
    EXPECT_EQ(GlyphText(c.codeset).text_of(c.code), c.text) << c.codeset << " " << int{c.code};
  }
}

// Bytes of one key can arrive in separate reads, so the decoder has to keep its state between
// feeds. Nothing is flushed here: has_partial reports the open sequence, and the key appears only
// once its last byte is in. The same holds for a UTF-8 character split in two, C3 then A9.
TEST(MurvanKeyDecoder, WaitsForTheRestOfASequence) {
  KeyDecoder d;
  d.feed("\x1b[", 2);
  EXPECT_TRUE(d.keys.empty());
  EXPECT_TRUE(d.has_partial());
  d.feed("B", 1);
  ASSERT_EQ(d.keys.size(), 1u);
  EXPECT_EQ(d.keys[0], std::string("\0P", 2));
  d.feed("\xc3", 1);
  EXPECT_TRUE(d.has_partial());
  d.feed("\xa9", 1);
  EXPECT_EQ(d.keys.back(), "\x82");
}

TEST(MurvanKeyDecoder, MouseCursorReportsAndInterrupt) {
  KeyDecoder d;
  // Mouse reports give button, column, row, while the cursor report gives row, then column; mixing
  // them up would swap 9 with 7, or 12 with 40. Button 35 is 32 for motion plus 3 for no button
  // held. A final M is a press or a motion, a final m a release.
  const std::string bytes = "\x1b[<2;7;9M\x1b[<35;8;12M\x1b[<2;7;9m\x1b[12;40R\x03";
  d.feed(bytes.data(), bytes.size());
  ASSERT_EQ(d.mouse.size(), 3u);
  EXPECT_EQ(d.mouse[0].button, 2);
  EXPECT_TRUE(d.mouse[0].pressed);
  EXPECT_EQ(d.mouse[0].row, 9);
  EXPECT_TRUE(d.mouse[1].motion);
  EXPECT_EQ(d.mouse[1].row, 12);
  EXPECT_FALSE(d.mouse[2].pressed);
  EXPECT_TRUE(d.cursor_reported);
  EXPECT_EQ(d.cursor_row, 12);
  EXPECT_EQ(d.cursor_column, 40);
  // Without redirection Ctrl-C is a request and leaves no key behind, unlike the redirected case
  // above, where it comes out as byte 3.
  EXPECT_TRUE(d.interrupted);
  EXPECT_TRUE(d.keys.empty());
}

TEST(MurvanShadowFile, RoundTripAndRejection) {
  ShadowScreen s;
  s.rows = 3;
  s.columns = 4;
  s.cursor_row = 2;
  s.cursor_column = 3;
  s.session = 4242;
  s.cells.assign(12, Cell{});
  s.cells[5] = {0xC9, 0x1F};
  // A line feed as a cell's character shows that the cells are read by count and not up to a line
  // end.
  s.cells[11] = {'\n', 0x80};
  const std::string bytes = format_shadow(s);
  ShadowScreen back;
  ASSERT_TRUE(parse_shadow(bytes, back));
  EXPECT_EQ(back.rows, 3);
  EXPECT_EQ(back.cursor_column, 3);
  EXPECT_EQ(back.session, 4242);
  EXPECT_EQ(back.cells, s.cells);

  ShadowScreen untouched;
  // One byte too few and one too many are both refused, so the size must match exactly. The 24
  // spaces stand for 3 x 4 cells of two bytes. The header with a zero byte needs its length of 27
  // spelled out, or the string would end at that byte.
  for (const std::string& bad :
       {bytes.substr(0, bytes.size() - 1), bytes + "x", std::string("murvan-shadow 1 3 4 9 1 0\n"),
        std::string("other 1 3 4 1 1 0\n") + std::string(24, ' '),
        std::string("murvan-shadow 1 0 4 1 1 0\n"), std::string("murvan-shadow 1 3 4 1 1 0 7\n"),
        std::string("murvan-shadow 1 3 4 1 1 0\0\n", 27) + std::string(24, ' '),
        std::string("murvan-shadow 1 3 4 1 1 +0\n") + std::string(24, ' '), std::string()}) {
    EXPECT_FALSE(parse_shadow(bad, untouched)) << testing::PrintToString(bad);
  }
}

TEST(MurvanShadowFile, PrivateFolderAndAtomicSave) {
  vpc::testkit::TempDir dir;
  const std::string runtime = dir.file("run");
  ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  // Only the runtime folder exists so far; the call itself creates the subfolder, and with no
  // rights for group or others.
  const std::string folder = shadow_folder();
  EXPECT_EQ(folder, runtime + "/murvan");
  struct stat st {};
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  ShadowScreen s;
  s.rows = 2;
  s.columns = 2;
  s.cells.assign(4, Cell{'a', 7});
  const std::string path = folder + "/tty-1-2";
  ASSERT_TRUE(save_shadow(path, s));
  ShadowScreen back;
  ASSERT_TRUE(load_shadow(path, back));
  EXPECT_EQ(back.cells, s.cells);
  // A link planted in the folder is not followed.
  const std::string link = folder + "/tty-9-9";
  ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);
  EXPECT_FALSE(load_shadow(link, back));

  // Saving again replaces a shadow, and a link in its place, not its target.
  s.cells.assign(4, Cell{'b', 7});
  for (const std::string& at : {path, link}) {
    ASSERT_TRUE(save_shadow(at, s)) << at;
    ASSERT_TRUE(load_shadow(at, back)) << at;
    EXPECT_EQ(back.cells, s.cells) << at;
  }
  s.cells.assign(4, Cell{'c', 7});
  // In the loop both names received the same cells, so it could not tell a replaced link from a
  // followed one. Now 'c' is saved under the link's name alone, and the first file must still hold
  // 'b'.
  ASSERT_TRUE(save_shadow(link, s));
  ASSERT_TRUE(load_shadow(path, back));
  EXPECT_EQ(back.cells[0].ch, 'b');
  // A folder in its place stays, and nothing but one spare per shadow (the
  // next save's) is left behind.
  const std::string taken = folder + "/tty-3-3";
  ASSERT_EQ(mkdir(taken.c_str(), 0700), 0);
  EXPECT_FALSE(save_shadow(taken, s));
  ASSERT_EQ(stat(taken.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  std::vector<std::string> names;
  if (DIR* d = opendir(folder.c_str())) {
    while (const dirent* e = readdir(d))
      if (e->d_name[0] != '.') names.emplace_back(e->d_name);
    closedir(d);
  }
  // readdir promises no order. The refused save adds no spare for tty-3-3, so that name stands
  // alone in the list.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"tty-1-2", "tty-1-2.spare", "tty-3-3", "tty-9-9",
                                             "tty-9-9.spare"}));
  // Whatever takes the spare's place is not written through.
  const std::string spare = path + ".spare";
  // Opening a FIFO for writing would normally block without a reader, and following the dangling
  // link would create "elsewhere". The cells differ per round ('f', then 'l'), so the load proves
  // that this round's save arrived.
  for (const bool fifo : {true, false}) {
    // The previous save left a spare under this name, and mkfifo and symlink fail on a name that
    // exists.
    unlink(spare.c_str());
    if (fifo)
      ASSERT_EQ(mkfifo(spare.c_str(), 0600), 0);
    else
      ASSERT_EQ(symlink(dir.file("elsewhere").c_str(), spare.c_str()), 0);
    s.cells.assign(4, Cell{static_cast<uint8_t>(fifo ? 'f' : 'l'), 7});
    ASSERT_TRUE(save_shadow(path, s));
    ASSERT_TRUE(load_shadow(path, back));
    EXPECT_EQ(back.cells[0].ch, fifo ? 'f' : 'l');
    EXPECT_NE(lstat(dir.file("elsewhere").c_str(), &st), 0);
  }

  // A folder open to others is not used.
  chmod(folder.c_str(), 0755);
  setenv("TMPDIR", dir.file("none").c_str(), 1);
  EXPECT_NE(shadow_folder(), folder);
  unsetenv("XDG_RUNTIME_DIR");
  unsetenv("TMPDIR");
}

// TMPDIR through a link another user planted in a shared folder (sticky and
// world-writable, as /tmp) would put the private folder inside theirs.
TEST(MurvanShadowFile, NoFolderBehindAnotherUsersLink) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as a second user";
  vpc::testkit::TempDir dir;
  const std::string shared = dir.file("shared"), theirs = dir.file("theirs");
  ASSERT_EQ(mkdir(shared.c_str(), 0777), 0);
  // The mode given to mkdir is cut by the umask, so the sticky bit and the write rights for all
  // are set separately.
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  ASSERT_EQ(mkdir(theirs.c_str(), 0777), 0);
  ASSERT_EQ(chmod(theirs.c_str(), 0777), 0);
  dir.open_to_others();
  const vpc::testkit::ChildResult planted = vpc::testkit::as_nobody([&] {
    return std::string(symlink(theirs.c_str(), (shared + "/tmp").c_str()) == 0 ? "made" : "");
  });
  ASSERT_EQ(planted.text, "made");
  unsetenv("XDG_RUNTIME_DIR");
  setenv("TMPDIR", (shared + "/tmp").c_str(), 1);
  EXPECT_EQ(shadow_folder(), "");
  // The test runs as root, so the folder that must not appear carries user id 0.
  EXPECT_FALSE(dir.exists("theirs/murvan-0"));
  unsetenv("TMPDIR");
}

}  // namespace
}  // namespace murvan

namespace murvan {
namespace {

TEST(MurvanShadowFile, KeepsTheTermUnderWhichTheTerminalAnswered) {
  ShadowScreen s;
  s.rows = 1;
  s.columns = 2;
  s.session = 9;
  s.cells = {Cell{'a', 7}, Cell{'b', 7}};
  s.known = {true, false};
  s.answered_term = "xterm-256color";
  ShadowScreen back;
  ASSERT_TRUE(parse_shadow(format_shadow(s), back));
  EXPECT_EQ(back.answered_term, "xterm-256color");
  EXPECT_EQ(back.known, s.known);
  // A name that could not be read back is not written.
  for (const char* odd : {"x y", "a\nb", "", "murvan-shadow 1"}) {
    s.answered_term = odd;
    ASSERT_TRUE(parse_shadow(format_shadow(s), back)) << odd;
    EXPECT_EQ(back.answered_term, "") << odd;
  }
  s.answered_term = std::string(65, 'x');
  // Looks at the written bytes, not at what is read back, to show that the writer leaves out a
  // name of 65 characters.
  EXPECT_EQ(format_shadow(s).find("answered"), std::string::npos);
  s.answered_term = "vt100";
  s.silent = true;
  ASSERT_TRUE(parse_shadow(format_shadow(s), back));
  EXPECT_EQ(back.answered_term, "vt100");
  EXPECT_TRUE(back.silent);
}

TEST(MurvanShadowFile, AnotherSessionsOrSizesShadowIsRefusedWhenOneIsAskedFor) {
  ShadowScreen s;
  s.rows = 2;
  s.columns = 3;
  s.session = 77;
  s.cells.assign(6, Cell{'z', 7});
  const std::string bytes = format_shadow(s);
  const struct {
    int rows, columns;
    long session;
    bool taken;
  } cases[] = {{2, 3, 77, true}, {2, 3, 78, false}, {3, 3, 77, false}, {2, 4, 77, false}};
  for (const auto& c : cases) {
    // The expected shadow carries just size and session. Both are fresh for each case, so cells
    // from an accepted shadow cannot pass for those of a refused one.
    ShadowScreen like, back;
    like.rows = c.rows;
    like.columns = c.columns;
    like.session = c.session;
    EXPECT_EQ(parse_shadow(bytes, back, &like), c.taken) << c.rows << "x" << c.columns;
    EXPECT_EQ(back.cells == s.cells, c.taken);
  }
}

TEST(MurvanShadowFile, ATornOrChangedFileIsRefused) {
  // Two calls writing at once can leave the start of one screen and the rest
  // of another, of the right size.
  ShadowScreen s;
  s.rows = 25;
  s.columns = 80;
  s.session = 3;
  s.cells.assign(2000, Cell{'a', 7});
  const std::string one = format_shadow(s);
  s.cells.assign(2000, Cell{'b', 0x1F});
  const std::string other = format_shadow(s);
  ASSERT_EQ(one.size(), other.size());
  ShadowScreen back;
  ASSERT_TRUE(parse_shadow(one, back));
  ASSERT_TRUE(parse_shadow(other, back));
  // Equal sizes make each splice the right length, so a size check alone would accept it. The cuts
  // fall in the middle, just after the first line, and before the last byte, where a single byte
  // comes from the other screen.
  for (const size_t cut : {one.size() / 2, one.find('\n') + 1, one.size() - 1}) {
    EXPECT_FALSE(parse_shadow(one.substr(0, cut) + other.substr(cut), back)) << cut;
  }
  for (const size_t at : {size_t{0}, size_t{20}, one.find('\n') - 1, one.size() / 2}) {
    std::string changed = one;
    // Flipping the lowest bit turns a digit into another digit, '4' into '5' for example, so a
    // changed number still looks well formed.
    changed[at] = static_cast<char>(changed[at] ^ 1);
    EXPECT_FALSE(parse_shadow(changed, back)) << at;
  }
  // A screen of one cell: the file ends a few bytes after the sum.
  ShadowScreen tiny;
  tiny.rows = tiny.columns = 1;
  tiny.cells = {Cell{'x', 7}};
  std::string small = format_shadow(tiny);
  ASSERT_TRUE(parse_shadow(small, back));
  small.back() = 8;
  EXPECT_FALSE(parse_shadow(small, back));
}

TEST(MurvanShadowFile, KeepsSilenceAndUnknownCellsAndRefusesAFifo) {
  ShadowScreen s;
  s.rows = 1;
  s.columns = 3;
  s.session = 7;
  s.cells = {Cell{'a', 7}, Cell{' ', 7}, Cell{'c', 0x1F}};
  s.silent = true;
  s.known = {true, false, true};
  ShadowScreen back;
  ASSERT_TRUE(parse_shadow(format_shadow(s), back));
  EXPECT_TRUE(back.silent);
  EXPECT_EQ(back.known, s.known);
  EXPECT_EQ(back.cells, s.cells);
  // A map of other than 0 and 1 is damage.
  std::string bad = format_shadow(s);
  bad.back() = '2';
  EXPECT_FALSE(parse_shadow(bad, back));

  vpc::testkit::TempDir dir;
  // Opening a FIFO for reading normally waits for a writer, and none comes here; a load that
  // waited would hang the test.
  ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
  EXPECT_FALSE(load_shadow(dir.file("fifo"), back)) << "and it did not wait for a writer";
}

// The image starts with four bytes: rows, columns, then the cursor's column and row counted from
// 0, which come back counted from 1. Two bytes per cell follow, so 2 x 3 cells make 4 + 12 = 16
// bytes, and 15 or 17 are refused. So are a size other than the one asked for and a cursor column
// of 3, since the last one is 2.
TEST(MurvanConsoleCells, TheLinuxConsolesScreenImageIsReadWithItsCursor) {
  // 2 rows of 3, cursor at column 2 (0-based 1) of row 2.
  std::string image = {2, 3, 1, 1};
  for (char c : std::string("abcdef")) image += {c, 0x1E};
  std::vector<Cell> cells;
  int row = 0, column = 0;
  ASSERT_TRUE(parse_console_cells(image, 2, 3, cells, row, column));
  EXPECT_EQ(row, 2);
  EXPECT_EQ(column, 2);
  ASSERT_EQ(cells.size(), 6u);
  // Cells run row by row: index 4 is row 2, column 2, the fifth letter.
  EXPECT_EQ(cells[4], (Cell{'e', 0x1E}));
  for (const std::string& bad :
       {image.substr(0, 15), image + "x", std::string{3, 3, 1, 1} + image.substr(4),
        std::string{2, 3, 3, 1} + image.substr(4)})
    EXPECT_FALSE(parse_console_cells(bad, 2, 3, cells, row, column)) << testing::PrintToString(bad);
}

}  // namespace
}  // namespace murvan
