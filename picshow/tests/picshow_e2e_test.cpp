// picshow run headless: the mode, the picture, the 40 ticks.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vpc/testkit.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "gfxkit_test/pcx_writer.h"

namespace tk = vpc::testkit;
using gfxkit_test::Rgb;

namespace {

const std::string kPicshow = std::string(VPC_DISK_DIR) + "/picshow";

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

std::vector<Rgb> palette(int n) {
  std::vector<Rgb> pal;
  for (int i = 0; i < n; ++i) {
    pal.push_back({static_cast<uint8_t>(i * 255 / (n - 1)), static_cast<uint8_t>(100),
                   static_cast<uint8_t>(255 - i * 255 / (n - 1))});
  }
  return pal;
}

struct Show {
  tk::RunResult result;
  tk::Image during;
  bool shotAfter;
};

Show show(const std::vector<std::string>& args, const std::string& clock = "",
          const std::string& extra = "") {
  tk::TempDir dir;
  const auto p16 = palette(16), p256 = palette(256);
  EXPECT_TRUE(dir.write("pic16.pcx", gfxkit_test::pcx16(640, 480, stripes(640, 480, 16), p16)));
  EXPECT_TRUE(dir.write("pic256.pcx", gfxkit_test::pcx256(320, 200, stripes(320, 200, 40), p256)));
  auto broken = gfxkit_test::pcx256(320, 200, stripes(320, 200, 40), p256);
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
      // A 256-colour picture in the 16-colour mode: 16 of its 40 colours, each
      // stripe in the nearest of them; the picture keeps its 320 x 200 place.
      {"1", "pic256.pcx", [&](int x) { return p256[(x / 8) % 40]; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.flag) + " " + c.file);
    const Show s = show({c.flag, c.file});
    ASSERT_TRUE(s.during.valid()) << tk::describe(s.result);
    const bool reduced = std::string(c.flag) == "1" && std::string(c.file) == "pic256.pcx";
    int exact = 0, stripesSeen = 0;
    for (int x = 4; x < 320; x += 8) {
      const tk::Rgb got = s.during.at(x, 100);
      const Rgb want = c.colour(x);
      ++stripesSeen;
      if (got == seen(want)) ++exact;
      if (reduced) {
        // Nearest of the kept colours: within a few palette steps.
        EXPECT_NEAR(got.r, want.r, 4 * 255 / 39 + 4) << x;
        EXPECT_NEAR(got.b, want.b, 4 * 255 / 39 + 4) << x;
      } else {
        EXPECT_EQ(got, seen(want)) << x;
      }
    }
    if (reduced) {
      EXPECT_GE(exact, 16) << "the 16 kept colours show exactly";
      EXPECT_LT(exact, stripesSeen);
      EXPECT_EQ(s.during.at(400, 100), seen(p256[0])) << "right of the picture: the darkest kept";
    }
  }
}

TEST(Picshow, MissingOrBrokenPicturesShowABlankScreenForTheSameTimeThenFail) {
  struct Case {
    const char* file;
    const char* message;
  };
  const Case cases[] = {{"none.pcx", "picshow: none.pcx: no such file\n"},
                        {"broken.pcx", "picshow: broken.pcx: not a PCX picture picshow can show\n"},
                        {".", "picshow: .: not a regular file\n"}};
  for (const Case& c : cases) {
    for (const char* flag : {"1", "0"}) {
      SCOPED_TRACE(std::string(flag) + " " + c.file);
      const Show s = show({flag, c.file});
      EXPECT_EQ(s.result.exit_code, 1);
      EXPECT_EQ(s.result.out, "");
      EXPECT_EQ(s.result.err, c.message);
      ASSERT_TRUE(s.during.valid());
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

TEST(Picshow, LastsFortyTicksAcrossMidnightAndKeysDoNotEndIt) {
  for (const char* clock : {"23:59:58", "23:59:59", "00:00:00", "12:34:56"}) {
    SCOPED_TRACE(clock);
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
    EXPECT_EQ(r.shot("after-key.png").valid(), !c.endsEarly);
  }
}

TEST(Picshow, ClosingTheWindowEndsTheShow) {
  tk::TempDir dir;
  tk::RunOptions o;
  o.args = {"1", "none.pcx"};
  o.script = "at 0.5 close\nat 1.0 shot after.png\n";
  const tk::RunResult r = tk::run(kPicshow, dir, o);
  EXPECT_EQ(r.exit_code, 0) << tk::describe(r);
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(r.shot("after.png").valid());
}

TEST(Picshow, AFifoIsRefusedInsteadOfWaitedOn) {
  tk::TempDir dir;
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
  rel.resize(120 - 4, 'q');
  rel += ".pcx";
  const std::string decoy = rel.substr(0, 80);
  const auto pal = palette(256);
  ASSERT_TRUE(
      dir.write(rel, gfxkit_test::pcx256(320, 200, std::vector<uint8_t>(320 * 200, 200), pal)));
  ASSERT_TRUE(
      dir.write(decoy, gfxkit_test::pcx256(320, 200, std::vector<uint8_t>(320 * 200, 9), pal)));
  const ShotRun r = runWithShot(dir, {"0", rel});
  EXPECT_EQ(r.result.exit_code, 0) << tk::describe(r.result);
  ASSERT_TRUE(r.during.valid());
  EXPECT_EQ(r.during.at(10, 10), seen(pal[200]));
}

// Pictures written by other tools, compared per pixel with the tool's own
// decode of the same file, within what the shown palette can hold.
struct ForeignPicture {
  const char* name;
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
    int off = 0;
    for (int y = 0; y < f.h; ++y)
      for (int x = 0; x < f.w; ++x) {
        const tk::Rgb got = during.at(x, y);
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
    const int bpl = ((w * bits + 7) / 8 + 1) & ~1;
    std::vector<uint8_t> file = gfxkit_test::header(bits, 1, 0, 0, w, h, bpl);
    const std::vector<Rgb> pal = palette(16);
    for (int i = 0; i < colours; ++i) {
      file[16 + i * 3] = pal[i].r;
      file[17 + i * 3] = pal[i].g;
      file[18 + i * 3] = pal[i].b;
    }
    auto index = [&](int x, int y) { return (x / 3 + y) % colours; };
    for (int y = 0; y < h; ++y) {
      std::vector<uint8_t> line(bpl, 0);
      for (int x = 0; x < w; ++x)
        line[x * bits / 8] |= static_cast<uint8_t>(index(x, y) << (8 - bits - (x * bits) % 8));
      gfxkit_test::encodeLine(file, line);
    }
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
