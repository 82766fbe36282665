// picshow run headless: the mode, the picture, the 40 ticks.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vpc/testkit.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "gfxkit_test/pcx_writer.h"

namespace tk = vpc::testkit;
using gfxkit_test::Rgb;

namespace {

const std::string kPicshow = std::string(VPC_DISK_DIR) + "/picshow";

// A colour as the display gives it back: each component is cut to six bits and its top two bits
// fill the low ones, so 100 becomes 25, then 100 | 1 = 101, while 0, 85, 170 and 255 stay as they
// are.
tk::Rgb seen(Rgb c) {
  auto six = [](uint8_t v) { return static_cast<uint8_t>(((v >> 2) << 2) | ((v >> 2) >> 4)); };
  return {six(c.r), six(c.g), six(c.b)};
}

// Vertical stripes 8 pixels wide in colours 0 .. n-1 over the whole screen.
std::vector<uint8_t> stripes(int w, int h, int n) {
  std::vector<uint8_t> p(w * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) p[y * w + x] = static_cast<uint8_t>((x / 8) % n);
  }
  return p;
}

// Red rises and blue falls with the index while green stays at 100, so neighbours differ and no
// entry is black, which lets a blank screen be told from a picture. n must be at least 2, or the
// division is by zero.
std::vector<Rgb> palette(int n) {
  std::vector<Rgb> pal;
  for (int i = 0; i < n; ++i) {
    pal.push_back({static_cast<uint8_t>(i * 255 / (n - 1)), static_cast<uint8_t>(100),
                   static_cast<uint8_t>(255 - i * 255 / (n - 1))});
  }
  return pal;
}

// What one run of show left: the screenshot taken at 1.0 s, and whether the one at 2.25 s was
// still taken, which tells if picshow was running then.
struct Show {
  tk::RunResult result;
  tk::Image during;
  bool shotAfter;
};

// Runs picshow in a fresh folder holding pic16.pcx, pic256.pcx and broken.pcx, so args can name
// any of them. An empty clock adds no VPC_CLOCK; extra adds script lines, such as input. The check
// that picshow is still showing at 2.1 s is made on every run, so show suits only runs that last
// their full time.
Show show(const std::vector<std::string>& args, const std::string& clock = "",
          const std::string& extra = "") {
  tk::TempDir dir;
  const auto p16 = palette(16), p256 = palette(256);
  EXPECT_TRUE(dir.write("pic16.pcx", gfxkit_test::pcx16(640, 480, stripes(640, 480, 16), p16)));
  EXPECT_TRUE(dir.write("pic256.pcx", gfxkit_test::pcx256(320, 200, stripes(320, 200, 40), p256)));
  auto broken = gfxkit_test::pcx256(320, 200, stripes(320, 200, 40), p256);
  // Half the file loses the palette at its end and part of the pixels, which gives the
  // data_ends_early message.
  broken.resize(broken.size() / 2);
  EXPECT_TRUE(dir.write("broken.pcx", broken));
  tk::RunOptions o;
  o.args = args;
  if (!clock.empty()) o.env.push_back({"VPC_CLOCK", clock});
  // 40 ticks are 2.197 s; the first tick may come at once, so the show lasts 2.14 s at least.
  o.script = "at 1.0 shot during.png\nat 2.1 shot late.png\nat 2.25 shot after.png\n" + extra;
  o.limit_seconds = 10;
  Show s;
  s.result = tk::run(kPicshow, dir, o);
  s.during = s.result.shot("during.png");
  s.shotAfter = s.result.shot("after.png").valid();
  EXPECT_TRUE(s.result.shot("late.png").valid()) << "still showing after 2.1 s";
  return s;
}

// One run in dir with a screenshot a second in.
struct ShotRun {
  tk::RunResult result;
  tk::Image during;
};
// For tests that write their own files into dir first; nothing is checked here, so the caller
// looks at the result and at whether the shot is valid.
ShotRun runWithShot(const tk::TempDir& dir, const std::vector<std::string>& args) {
  tk::RunOptions o;
  o.args = args;
  o.script = "at 1.0 shot during.png\n";
  o.limit_seconds = 10;
  o.timeout_seconds = 30;
  ShotRun r;
  r.result = tk::run(kPicshow, dir, o);
  r.during = r.result.shot("during.png");
  return r;
}

}  // namespace

// "01" and "2" show that only the exact argument "1" chooses 640 x 480; with no arguments the 320
// x 200 mode is shown blank and still counts as success.
TEST(Picshow, ChoosesTheModeByTheFirstArgument) {
  struct Case {
    std::vector<std::string> args;
    int width, height;
  };
  const Case cases[] = {{{"1", "pic16.pcx"}, 640, 480},
                        {{"01", "pic256.pcx"}, 320, 200},
                        {{"2", "pic256.pcx"}, 320, 200},
                        {{}, 320, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? std::string("no arguments") : c.args[0]);
    const Show s = show(c.args);
    EXPECT_EQ(s.result.exit_code, 0) << tk::describe(s.result);
    EXPECT_EQ(s.result.out, "");
    EXPECT_EQ(s.result.err, "");
    ASSERT_TRUE(s.during.valid()) << tk::describe(s.result);
    EXPECT_EQ(s.during.width(), c.width);
    EXPECT_EQ(s.during.height(), c.height);
    EXPECT_FALSE(s.shotAfter) << "back in the mode it found after 40 ticks";
  }
}

TEST(Picshow, ShowsBothKindsOfPictureInBothModes) {
  const auto p16 = palette(16), p256 = palette(256);
  struct Case {
    const char* flag;
    const char* file;
    // Expected colour of the stripe at x (in the screenshot's pixels).
    std::function<Rgb(int)> colour;
  };
  const Case cases[] = {
      {"1", "pic16.pcx", [&](int x) { return p16[(x / 8) % 16]; }},
      {"0", "pic256.pcx", [&](int x) { return p256[(x / 8) % 40]; }},
      // A 16-colour picture in the 320 x 200 mode: its top-left part, in its colours.
      {"0", "pic16.pcx", [&](int x) { return p16[(x / 8) % 16]; }},
      // A 256-colour picture in the 16-colour mode: 16 colours chosen for its 40,
      // each stripe in the nearest of them; the picture keeps its 320 x 200 place.
      {"1", "pic256.pcx", [&](int x) { return p256[(x / 8) % 40]; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.flag) + " " + c.file);
    const Show s = show({c.flag, c.file});
    ASSERT_TRUE(s.during.valid()) << tk::describe(s.result);
    const bool reduced = std::string(c.flag) == "1" && std::string(c.file) == "pic256.pcx";
    std::vector<tk::Rgb> shown;
    // Samples the middle of each of the 40 stripes in the left 320 pixels, away from the edges
    // between colours.
    for (int x = 4; x < 320; x += 8) {
      const tk::Rgb got = s.during.at(x, 100);
      const Rgb want = c.colour(x);
      if (std::find(shown.begin(), shown.end(), got) == shown.end()) shown.push_back(got);
      // The palette's red and blue change by about 6.5 a stripe, so 4 * 255 / 39 + 4 = 30 allows
      // four stripes plus the display's 6-bit steps. Green is 100 throughout and is not compared.
      if (reduced) {
        // Nearest of the kept colours: within a few palette steps.
        EXPECT_NEAR(got.r, want.r, 4 * 255 / 39 + 4) << x;
        EXPECT_NEAR(got.b, want.b, 4 * 255 / 39 + 4) << x;
      } else {
        EXPECT_EQ(got, seen(want)) << x;
      }
    }
    if (reduced) {
      // The same weights paletteFor uses to pick the entry it moves to colour 0.
      auto luminance = [](tk::Rgb c) { return 30 * c.r + 59 * c.g + 11 * c.b; };
      const tk::Rgb darkest =
          *std::min_element(shown.begin(), shown.end(),
                            [&](tk::Rgb a, tk::Rgb b) { return luminance(a) < luminance(b); });
      EXPECT_EQ(s.during.at(400, 100), darkest) << "right of the picture: the darkest shown";
    }
  }
}

TEST(Picshow, MissingOrBrokenPicturesShowABlankScreenForTheSameTimeThenFail) {
  struct Case {
    const char* file;
    const char* message;
  };
  const Case cases[] = {
      {"none.pcx", "picshow: none.pcx: no such file\n"},
      {"broken.pcx", "picshow: broken.pcx: damaged: the file ends before the picture does\n"},
      {".", "picshow: .: not a regular file\n"}};
  for (const Case& c : cases) {
    for (const char* flag : {"1", "0"}) {
      SCOPED_TRACE(std::string(flag) + " " + c.file);
      const Show s = show({flag, c.file});
      EXPECT_EQ(s.result.exit_code, 1);
      EXPECT_EQ(s.result.out, "");
      EXPECT_EQ(s.result.err, c.message);
      ASSERT_TRUE(s.during.valid());
      // The count must cover the whole screen, so a picture drawn in part from the broken file
      // would fail here.
      EXPECT_EQ(s.during.count(tk::Rgb{}), s.during.width() * s.during.height());
      EXPECT_FALSE(s.shotAfter);
    }
  }
  // No picture argument at all: nothing failed.
  const Show s = show({"1"});
  EXPECT_EQ(s.result.exit_code, 0);
  EXPECT_EQ(s.result.err, "");
  ASSERT_TRUE(s.during.valid());
  EXPECT_EQ(s.during.count(tk::Rgb{}), 640 * 480);
}

// Files that are not pictures picshow shows, each with its reason on stderr.
TEST(Picshow, EachKindOfDamageHasItsOwnReason) {
  const auto pal = palette(256);
  // Well formed; changed, cut, lineTooShort and backwards start from it, so the reason reported
  // comes from the damage alone.
  const std::vector<uint8_t> picture = gfxkit_test::pcx256(320, 4, stripes(320, 4, 40), pal);
  // Offsets into the header: byte 0 is the format's mark, byte 2 the encoding and byte 3 the bits
  // per pixel.
  auto changed = [&](size_t at, uint8_t v) {
    std::vector<uint8_t> f = picture;
    f[at] = v;
    return f;
  };
  // Takes n bytes off the end: 769 are the 256-colour palette with its marker byte, and 1000 go a
  // further 231 bytes into the pixels.
  auto cut = [&](size_t n) { return std::vector<uint8_t>(picture.begin(), picture.end() - n); };
  std::vector<uint8_t> lineTooShort = picture;
  // The header's bytes per line: 300 is too few for 320 pixels of 8 bits.
  gfxkit_test::putWord(lineTooShort, 66, 300);
  std::vector<uint8_t> backwards = picture;
  gfxkit_test::putWord(backwards, 4, 400);  // left beyond right
  const auto p16 = palette(16);
  // A 16-colour file has no palette after the pixels, so a cut at its end goes straight into them.
  const std::vector<uint8_t> planes = gfxkit_test::pcx16(64, 30, stripes(64, 30, 16), p16);
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    const char* reason;
  };
  const Case cases[] = {
      {"empty", {}, "too short for a PCX picture"},
      {"a header cut short", std::vector<uint8_t>(picture.begin(), picture.begin() + 100),
       "too short for a PCX picture"},
      {"another format", changed(0, 0x89), "not a PCX picture"},
      {"no run-length encoding", changed(2, 0),
       "a PCX picture stored without run-length encoding, which picshow does not read"},
      {"a window ending before it starts", backwards,
       "damaged: its header's picture ends before it starts"},
      {"well formed and too big",
       gfxkit_test::pcx256(4097, 2, std::vector<uint8_t>(4097 * 2, 3), pal),
       "too big: 4097 x 2 pixels, more than picshow shows (4096 x 4096)"},
      {"16 bits a pixel", changed(3, 16),
       "a kind of PCX picture picshow does not show (16 bits in 1 plane)"},
      {"lines shorter than the width", lineTooShort,
       "damaged: its header's line length does not fit the picture's width"},
      {"the palette cut off", cut(769),
       "damaged: the 256-colour palette after the picture is missing"},
      {"cut in the pixels", cut(1000), "damaged: the file ends before the picture does"},
      {"16 colours cut in the pixels", std::vector<uint8_t>(planes.begin(), planes.end() - 40),
       "damaged: the file ends before the picture does"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tk::TempDir dir;
    ASSERT_TRUE(dir.write("pic.pcx", c.file));
    tk::RunOptions o;
    o.args = {"0", "pic.pcx"};
    o.limit_seconds = 10;
    const tk::RunResult r = tk::run(kPicshow, dir, o);
    EXPECT_EQ(r.exit_code, 1) << tk::describe(r);
    EXPECT_EQ(r.err, std::string("picshow: pic.pcx: ") + c.reason + "\n");
  }
}

// Mean distance in RGB between what is shown and the picture's own colours,
// over a rectangle of the screen.
template <typename ColourAt>
double meanError(const tk::Image& shown, ColourAt want, int x0, int y0, int x1, int y1) {
  // The rectangle runs from x0, y0 up to but not including x1, y1 and must not be empty, as its
  // area is the divisor. A pixel off by 3 and 4 in two components adds 5.
  double total = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const Rgb w = want(x, y);
      const tk::Rgb g = shown.at(x, y);
      const double dr = g.r - w.r, dg = g.g - w.g, db = g.b - w.b;
      total += std::sqrt(dr * dr + dg * dg + db * db);
    }
  return total / ((x1 - x0) * (y1 - y0));
}

// In the 16-colour mode a picture of more colours gets a palette chosen for
// the part the screen shows, by its colours' spread rather than their counts.
TEST(Picshow, SixteenColoursAreChosenForThePartShown) {
  // 16 colours the DAC shows exactly, in stripes.
  auto exact = [](int i) {
    // i & 3 and i >> 2 together differ for each i from 0 to 15, so the 16 colours are distinct; i
    // = 6 gives 170, 85, 255. seen leaves these four values unchanged, which makes a bound of 0
    // possible.
    const uint8_t v[4] = {0, 85, 170, 255};
    return Rgb{v[i & 3], v[i >> 2], v[(i + 1) & 3]};
  };
  struct Case {
    const char* what;
    int w, h;
    std::function<Rgb(int, int)> colour;
    double bound;  // of the mean error over the screen
  };
  const Case cases[] = {
      // A big picture whose off-screen part, most of its pixels, is all reds:
      // the 16 colours of the shown part show exactly.
      {"3000 x 2000, the shown part in 16 colours", 3000, 2000,
       [&](int x, int y) {
         // 640 / 40 gives 16 stripes, i from 0 to 15. The screen shows 307,200 of 6,000,000
         // pixels, so palette entries spent on the reds outside it would be missing here.
         if (x < 640 && y < 480) return exact(x / 40);
         return Rgb{static_cast<uint8_t>(128 + (x + y) % 128), 20, 30};
       },
       0.0},
      // A band of greens, each used little, above 16 flat colours used much
      // more: the greens keep colours of their own (the 16 most used colours
      // came to a mean error of 26).
      {"a band of greens", 640, 480,
       [&](int x, int y) {
         // Green runs from 96 to 255 in steps of about four columns, some 240 pixels a shade.
         if (y < 60) return Rgb{20, static_cast<uint8_t>(96 + x * 159 / 639), 40};
         // Each row holds all 16 flat colours once, 40 pixels wide, so over 420 rows each covers
         // 16,800 pixels; the pattern shifts by one block every 105 rows.
         const int i = (x / 40 + y / 105) % 16;
         return Rgb{static_cast<uint8_t>(60 + i * 12), static_cast<uint8_t>(i * 4),
                    static_cast<uint8_t>(250 - i * 10)};
       },
       12.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tk::TempDir dir;
    ASSERT_TRUE(dir.write("pic.pcx", gfxkit_test::pcx24(c.w, c.h, c.colour)));
    const ShotRun r = runWithShot(dir, {"1", "pic.pcx"});
    EXPECT_EQ(r.result.exit_code, 0) << tk::describe(r.result);
    ASSERT_TRUE(r.during.valid());
    // The display's 6-bit colour steps count as no error.
    auto seenColour = [&](int x, int y) {
      const tk::Rgb s = seen(c.colour(x, y));
      return Rgb{s.r, s.g, s.b};
    };
    EXPECT_LE(meanError(r.during, seenColour, 0, 0, 640, 480), c.bound);
  }
}

// Without any window system (nor XDG_RUNTIME_DIR, as from a cron job) the one
// line on stderr is picshow's own.
TEST(Picshow, WithoutAWindowSystemOnlyItsOwnMessageReachesStderr) {
  tk::TempDir dir;
  tk::RunOptions o;
  o.args = {"0"};
  o.headless = false;
  o.env = {
      {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"XDG_RUNTIME_DIR", ""}, {"SDL_VIDEODRIVER", ""}};
  const tk::RunResult r = tk::run(kPicshow, dir, o);
  EXPECT_EQ(r.exit_code, 125) << tk::describe(r);
  EXPECT_EQ(r.err,
            "vpc: no window system to show a window on (DISPLAY is not usable); set "
            "VPC_HEADLESS=1 to run without one\n");
}

TEST(Picshow, LastsFortyTicksAcrossMidnightAndKeysDoNotEndIt) {
  // The first two clocks pass midnight during the 2.2 s show, where the BIOS tick count starts
  // again from 0; the third starts right on it and the last is an ordinary time.
  for (const char* clock : {"23:59:58", "23:59:59", "00:00:00", "12:34:56"}) {
    SCOPED_TRACE(clock);
    // This test does not set PICSHOW_KEY_ENDS, so the key and the click about half a second in
    // must leave the show running to its full length; show itself checks the shot at 2.1 s.
    const Show s = show({"0", "pic256.pcx"}, clock, "at 0.5 press Space\nat 0.6 click left\n");
    EXPECT_EQ(s.result.exit_code, 0) << tk::describe(s.result);
    EXPECT_TRUE(s.during.valid());
    EXPECT_FALSE(s.shotAfter);
  }
}

TEST(Picshow, AskedByTheStartMenuAKeyEndsTheShowWithCodeTwo) {
  struct Case {
    const char* keyEnds;
    const char* script;
    bool endsEarly;
  };
  // Only a key together with the exact value "1" ends the show; a click, no input, or the values
  // "0" and "" leave it running its 40 ticks.
  const Case cases[] = {{"1", "at 0.5 press Space\n", true},
                        {"1", "at 0.5 click left\n", false},
                        {"1", "", false},
                        {"0", "at 0.5 press Space\n", false},
                        {"", "at 0.5 press Space\n", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("PICSHOW_KEY_ENDS=") + c.keyEnds + ", " + c.script);
    tk::TempDir dir;
    ASSERT_TRUE(
        dir.write("pic.pcx", gfxkit_test::pcx256(320, 200, stripes(320, 200, 40), palette(256))));
    tk::RunOptions o;
    o.args = {"0", "pic.pcx"};
    o.env = {{"PICSHOW_KEY_ENDS", c.keyEnds}};
    o.script = std::string(c.script) + "at 1.0 shot after-key.png\n";
    o.limit_seconds = 10;
    const tk::RunResult r = tk::run(kPicshow, dir, o);
    EXPECT_EQ(r.exit_code, c.endsEarly ? 2 : 0) << tk::describe(r);
    // The shot at 1.0 s is taken only if picshow is still running then, so its absence proves the
    // early end.
    EXPECT_EQ(r.shot("after-key.png").valid(), !c.endsEarly);
  }
}

TEST(Picshow, ClosingTheWindowEndsTheShow) {
  tk::TempDir dir;
  tk::RunOptions o;
  // The missing file matters: a run to the full time would end with 1, so exit code 0 shows that
  // onExit ended it.
  o.args = {"1", "none.pcx"};
  o.script = "at 0.5 close\nat 1.0 shot after.png\n";
  const tk::RunResult r = tk::run(kPicshow, dir, o);
  EXPECT_EQ(r.exit_code, 0) << tk::describe(r);
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(r.shot("after.png").valid());
}

TEST(Picshow, AFifoIsRefusedInsteadOfWaitedOn) {
  tk::TempDir dir;
  // Nothing ever writes to this FIFO, so opening it in the ordinary blocking way for reading would
  // wait without end.
  ASSERT_EQ(mkfifo(dir.file("pipe.pcx").c_str(), 0600), 0);
  const ShotRun r = runWithShot(dir, {"0", "pipe.pcx"});
  EXPECT_FALSE(r.result.timed_out);
  EXPECT_EQ(r.result.exit_code, 1) << tk::describe(r.result);
  EXPECT_EQ(r.result.err, "picshow: pipe.pcx: not a regular file\n");
  ASSERT_TRUE(r.during.valid());
  EXPECT_EQ(r.during.count(tk::Rgb{}), 320 * 200);
}

TEST(Picshow, ALongPathIsTakenWhole) {
  tk::TempDir dir;
  // A path of 120 characters, and another picture where its first 80 end.
  std::string rel = "pictures/" + std::string(100, 'p') + "/x.pcx";
  // The 115 characters so far are filled up to 116 with one q, and the extension makes 120.
  rel.resize(120 - 4, 'q');
  rel += ".pcx";
  // This cut falls inside the long folder name, after 71 of its 100 p's, so the decoy is a file
  // beside that folder.
  const std::string decoy = rel.substr(0, 80);
  const auto pal = palette(256);
  ASSERT_TRUE(
      dir.write(rel, gfxkit_test::pcx256(320, 200, std::vector<uint8_t>(320 * 200, 200), pal)));
  ASSERT_TRUE(
      dir.write(decoy, gfxkit_test::pcx256(320, 200, std::vector<uint8_t>(320 * 200, 9), pal)));
  const ShotRun r = runWithShot(dir, {"0", rel});
  EXPECT_EQ(r.result.exit_code, 0) << tk::describe(r.result);
  ASSERT_TRUE(r.during.valid());
  // Colour 200 fills the long path's picture and colour 9 the decoy, so a shortened path would
  // show.
  EXPECT_EQ(r.during.at(10, 10), seen(pal[200]));
}

// Pictures written by other tools, compared per pixel with the tool's own
// decode of the same file, within what the shown palette can hold.
struct ForeignPicture {
  const char* name;
  // Both files go in the current folder, and pic.rgb is decoded from pic.pcx rather than from the
  // source picture, so what the tool loses in writing counts for neither side.
  const char* write;  // shell command writing pic.pcx and the tool's decode as raw RGB in pic.rgb
  const char* flag;
  int w, h;
  int tolerance[3];  // per component
};

bool have(const char* command) {
  return vpc::testkit::shell(std::string("command -v ") + command + " >/dev/null 2>&1").exit_code == 0;
}

// Half the distance between two levels of the fixed palette (6 x 8 x 5), and
// the display's 6-bit colour steps.
constexpr int kFixedError[3] = {26 + 4, 19 + 4, 32 + 4};
// For pictures whose colours survive in the shown palette: the cut to six bits moves a component
// by at most 3.
constexpr int kExact[3] = {4, 4, 4};

const ForeignPicture kForeign[] = {
    {"Pillow, 24 bits in three planes",
     "python3 -c \"from PIL import Image; im = Image.new('RGB', (64, 48)); "
     "im.putdata([(x * 4, y * 5, (x + y) * 2) for y in range(48) for x in range(64)]); "
     "im.save('pic.pcx'); open('pic.rgb', "
     "'wb').write(Image.open('pic.pcx').convert('RGB').tobytes())\"",
     "0",
     64,
     48,
     {kFixedError[0], kFixedError[1], kFixedError[2]}},
    {"Pillow, 1 bit",
     "python3 -c \"from PIL import Image; im = Image.new('1', (61, 30)); "
     "im.putdata([(x * 3 + y) % 7 < 3 for y in range(30) for x in range(61)]); "
     "im.save('pic.pcx'); open('pic.rgb', "
     "'wb').write(Image.open('pic.pcx').convert('RGB').tobytes())\"",
     "1",
     61,
     30,
     {kExact[0], kExact[1], kExact[2]}},
    // In the 16-colour mode a true-colour picture keeps its 16 most used colours.
    {"Pillow, 24 bits of eight colours in the 16-colour mode",
     "python3 -c \"from PIL import Image; im = Image.new('RGB', (80, 40)); "
     "c = [(0, 0, 0), (255, 0, 0), (0, 146, 64), (51, 219, 255), (204, 36, 191), (255, 255, 255), "
     "(102, 109, 128), (153, 182, 0)]; "
     "im.putdata([c[(x // 10 + y // 20) % 8] for y in range(40) for x in range(80)]); "
     "im.save('pic.pcx'); open('pic.rgb', "
     "'wb').write(Image.open('pic.pcx').convert('RGB').tobytes())\"",
     "1",
     80,
     40,
     {kExact[0], kExact[1], kExact[2]}},
    {"ImageMagick, 24 bits in three planes",
     "convert -size 70x40 gradient:'#ff2000-#0040e0' -rotate 0 pic.ppm && convert pic.ppm -type "
     "TrueColor pic.pcx"
     " && convert pic.pcx -depth 8 rgb:pic.rgb",
     "0",
     70,
     40,
     {kFixedError[0], kFixedError[1], kFixedError[2]}},
    {"ImageMagick, 24 bits and alpha in four planes",
     "convert -size 50x20 xc:red -fill blue -draw 'rectangle 3,2 20,10' -fill '#ffff00' "
     "-draw 'circle 35,10 40,14' pic.pcx && convert pic.pcx -depth 8 rgb:pic.rgb",
     "0",
     50,
     20,
     {kFixedError[0], kFixedError[1], kFixedError[2]}},
};

TEST(Picshow, ShowsPicturesThatOtherToolsWrite) {
  if (!have("python3") || !have("convert")) GTEST_SKIP() << "ImageMagick or Python is missing";
  for (const ForeignPicture& f : kForeign) {
    SCOPED_TRACE(f.name);
    tk::TempDir dir;
    // The system's own tools, where they are (Debian's python3 has Pillow).
    const std::string cmd = "cd '" + dir.path() + "' && PATH=/usr/bin:$PATH && " + f.write;
    ASSERT_EQ(vpc::testkit::shell(cmd).exit_code, 0) << cmd;
    const std::string rgb = dir.read("pic.rgb");
    ASSERT_EQ(rgb.size(), static_cast<size_t>(f.w * f.h * 3));
    const ShotRun r = runWithShot(dir, {f.flag, "pic.pcx"});
    EXPECT_EQ(r.result.exit_code, 0) << tk::describe(r.result);
    const tk::Image& during = r.during;
    ASSERT_TRUE(during.valid());
    // Counts the pixels out of tolerance; only the first five are reported one by one, but the
    // final check sees them all.
    int off = 0;
    for (int y = 0; y < f.h; ++y)
      for (int x = 0; x < f.w; ++x) {
        const tk::Rgb got = during.at(x, y);
        // char may be signed, and a component above 127 would then turn negative without the cast.
        const int want[3] = {static_cast<uint8_t>(rgb[(y * f.w + x) * 3]),
                             static_cast<uint8_t>(rgb[(y * f.w + x) * 3 + 1]),
                             static_cast<uint8_t>(rgb[(y * f.w + x) * 3 + 2])};
        const int have[3] = {got.r, got.g, got.b};
        bool near = true;
        for (int c = 0; c < 3; ++c) near = near && std::abs(have[c] - want[c]) <= f.tolerance[c];
        if (!near && off++ < 5)
          ADD_FAILURE() << "pixel " << x << "," << y << ": shown " << have[0] << " " << have[1]
                        << " " << have[2] << ", decoded " << want[0] << " " << want[1] << " "
                        << want[2];
      }
    EXPECT_EQ(off, 0);
  }
}

// 2 and 4 bits packed in one plane, with the header's colours.
TEST(Picshow, ShowsPackedPicturesOfTwoAndFourBits) {
  for (int bits : {2, 4}) {
    SCOPED_TRACE(bits);
    const int w = 37, h = 11, colours = 1 << bits;
    // Rounded up to whole bytes, then to an even number: 37 pixels take 10 bytes at 2 bits, and
    // 19, made 20, at 4 bits.
    const int bpl = ((w * bits + 7) / 8 + 1) & ~1;
    std::vector<uint8_t> file = gfxkit_test::header(bits, 1, 0, 0, w, h, bpl);
    const std::vector<Rgb> pal = palette(16);
    for (int i = 0; i < colours; ++i) {
      // The header's colour map starts at byte 16, where headerPalette reads it; with 2 bits only
      // the first four entries are filled.
      file[16 + i * 3] = pal[i].r;
      file[17 + i * 3] = pal[i].g;
      file[18 + i * 3] = pal[i].b;
    }
    // Colours change every 3 pixels and shift by one each row, so many bytes hold differing pixels
    // and a mistaken bit order shows.
    auto index = [&](int x, int y) { return (x / 3 + y) % colours; };
    for (int y = 0; y < h; ++y) {
      // Zeroed for each row, because the pixels are put in with |=.
      std::vector<uint8_t> line(bpl, 0);
      for (int x = 0; x < w; ++x)
        line[x * bits / 8] |= static_cast<uint8_t>(index(x, y) << (8 - bits - (x * bits) % 8));
      gfxkit_test::encodeLine(file, line);
    }
    // These decode as colours16, so main does not reduce them in mode 1 and both modes must show
    // the exact colours.
    for (const char* flag : {"0", "1"}) {
      tk::TempDir dir;
      ASSERT_TRUE(dir.write("pic.pcx", file));
      const ShotRun r = runWithShot(dir, {flag, "pic.pcx"});
      EXPECT_EQ(r.result.exit_code, 0) << tk::describe(r.result);
      const tk::Image& during = r.during;
      ASSERT_TRUE(during.valid());
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          ASSERT_EQ(during.at(x, y), seen(pal[index(x, y)])) << flag << " at " << x << "," << y;
    }
  }
}
