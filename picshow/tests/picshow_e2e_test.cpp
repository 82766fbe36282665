// picshow run headless: the mode, the picture, the 40 ticks.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vpc/testkit.h>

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

TEST(Picshow, MissingOrBrokenPicturesShowABlankScreenForTheSameTime) {
  for (const char* file : {"none.pcx", "broken.pcx"}) {
    for (const char* flag : {"1", "0"}) {
      SCOPED_TRACE(std::string(flag) + " " + file);
      const Show s = show({flag, file});
      EXPECT_EQ(s.result.exit_code, 0);
      EXPECT_EQ(s.result.out, "");
      ASSERT_TRUE(s.during.valid());
      EXPECT_EQ(s.during.count(tk::Rgb{}), s.during.width() * s.during.height());
      EXPECT_FALSE(s.shotAfter);
    }
  }
  // No picture argument at all.
  const Show s = show({"1"});
  EXPECT_EQ(s.result.exit_code, 0);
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
