// The program with its music, run headless: the start-up question and the
// main menu's song as the audio capture hears it.
#include <gtest/gtest.h>
#include <vpc/testkit.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tk = vpc::testkit;

namespace {

const std::string kDisk = VPC_DISK_DIR;
constexpr tk::Rgb kLightBlue{85, 85, 255};
constexpr tk::Rgb kWhite{255, 255, 255};
constexpr tk::Rgb kBlack{0, 0, 0};

// A picture file the loader accepts: the header and its one row, black.
std::vector<uint8_t> blankPicture() {
  std::vector<uint8_t> h(128, 0);
  h[0] = 10, h[1] = 5, h[2] = 1, h[3] = 1, h[65] = 4, h[66] = 80;
  for (int run = 0; run < 8; ++run) h.insert(h.end(), {0xC0 + 40, 0});  // 4 planes of 80 bytes
  return h;
}

void makeDisk(const tk::TempDir& dir) {
  for (const char* f : {"azmel1.cmf", "azmel2.cmf", "azmel3.cmf", "sbfmdrv.com", "azmel_bp.dat"})
    ASSERT_TRUE(dir.copy_from(kDisk + "/" + f)) << f;
  for (const char* f : {"neon2.pic", "azmel4.pic"}) ASSERT_TRUE(dir.write(f, blankPicture()));
}

// The question's title bar, drawn in light blue over the picture.
bool questionShown(const tk::RunResult& r) {
  const tk::Image shot = r.shot("start.png");
  return shot.valid() && shot.count(kLightBlue, 143, 203, 497, 219) > 1000;
}

// Strength of one frequency in a stretch of samples (Goertzel).
double power(const std::vector<int16_t>& s, size_t from, size_t n, int rate, double hz) {
  const double k = 2 * std::cos(2 * M_PI * hz / rate);
  double a = 0, b = 0;
  for (size_t i = from; i < from + n && i < s.size(); ++i) {
    const double c = s[i] + k * a - b;
    b = a;
    a = c;
  }
  return a * a + b * b - k * a * b;
}

constexpr const char* kScript =
    "at 1.0 shot start.png\n"
    "at 1.2 type \"y\"\n"
    "at 2.0 press Space\n"
    "at 3.0 shot menu.png\n";

TEST(MusicEndToEnd, QuestionAskedOnlyWhenWanted) {
  struct Case {
    std::vector<std::string> args;
    bool audio;
    bool asked;
  };
  const Case cases[] = {
      {{}, true, true},           {{"-"}, true, false}, {{"-", "+"}, true, true},
      {{"+", "-s"}, true, false}, {{}, false, false},  // no audio device: no driver to start
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args) + (c.audio ? " audio" : " no audio"));
    tk::TempDir dir;
    makeDisk(dir);
    tk::RunOptions opt;
    opt.args = c.args;
    opt.audio = c.audio;
    opt.script = "at 1.0 shot start.png\nat 1.2 type \"n\"\n";
    opt.limit_seconds = 2;
    const tk::RunResult r = tk::run(kDisk + "/azmel", dir, opt);
    EXPECT_FALSE(r.timed_out) << tk::describe(r);
    EXPECT_EQ(questionShown(r), c.asked) << tk::describe(r);
  }
}

// Without a mouse the question shows the program's own arrow at the screen's
// centre, not the black square of the screen from before the dialog.
TEST(MusicEndToEnd, WithoutAMouseTheQuestionShowsTheArrowAndNoHole) {
  tk::TempDir dir;
  makeDisk(dir);
  tk::RunOptions opt;
  opt.audio = true;
  opt.env = {{"VPC_MOUSE", "0"}};
  opt.script = "at 1.0 shot start.png\nat 1.2 type \"n\"\n";
  opt.limit_seconds = 2;
  const tk::RunResult r = tk::run(kDisk + "/azmel", dir, opt);
  ASSERT_TRUE(questionShown(r)) << tk::describe(r);
  const tk::Image shot = r.shot("start.png");
  // The arrow's box is 13 x 13 pixels from (319, 239); its shaft runs white
  // along the diagonal, and the dialog's white body shows around it.
  for (int i = 3; i <= 9; ++i) EXPECT_EQ(shot.at(319 + i, 239 + i), kWhite) << i;
  EXPECT_LT(shot.count(kBlack, 319, 239, 331, 251), 60) << "a black square in the dialog";
}

TEST(MusicEndToEnd, MainMenuPlaysItsSongFromTheFirstNote) {
  tk::TempDir dir;
  makeDisk(dir);
  tk::RunOptions opt;
  opt.audio = true;
  opt.script = kScript;
  opt.limit_seconds = 6;
  const tk::RunResult r = tk::run(kDisk + "/azmel", dir, opt);
  ASSERT_FALSE(r.timed_out) << tk::describe(r);
  EXPECT_TRUE(questionShown(r));
  const tk::Wav wav = r.audio();
  ASSERT_TRUE(wav.valid()) << tk::describe(r);
  ASSERT_EQ(wav.channels, 1);
  ASSERT_GE(wav.seconds(), 5.0);
  // Silent until the menu starts its song after the continue prompt.
  size_t first = 0;
  while (first < wav.samples.size() && std::abs(wav.samples[first]) < 300) ++first;
  const double start = static_cast<double>(first) / wav.rate;
  EXPECT_GT(start, 1.9);
  EXPECT_LT(start, 2.6);
  // The song opens on C major with the trumpet's C5: strong at 523 Hz, next to
  // nothing a semitone either side.
  const size_t from = first + wav.rate / 50, n = static_cast<size_t>(wav.rate / 4);
  const double c5 = power(wav.samples, from, n, wav.rate, 523.25);
  EXPECT_GT(c5, 20 * power(wav.samples, from, n, wav.rate, 493.88));
  EXPECT_GT(c5, 20 * power(wav.samples, from, n, wav.rate, 554.37));
  // And it goes on: every half second after the start holds sound.
  for (double t = start + 0.5; t < 5.5; t += 0.5) {
    const size_t at = static_cast<size_t>(t * wav.rate);
    double sum = 0;
    for (size_t i = at; i < at + wav.rate / 10; ++i) sum += double(wav.samples[i]) * wav.samples[i];
    EXPECT_GT(std::sqrt(sum / (wav.rate / 10)), 100.0) << "silent at " << t;
  }
}

// volume= scales the FM music too: at 50 each sample is half of what it is
// by default, at 0 the capture is silent.
TEST(MusicEndToEnd, VolumeScalesTheMusic) {
  auto song = [](const char* settings) {
    tk::TempDir dir;
    makeDisk(dir);
    if (settings) {
      EXPECT_TRUE(dir.write(".vpc/config/azmel/settings.ini", std::string(settings)));
    }
    tk::RunOptions opt;
    opt.audio = true;
    opt.script = kScript;
    opt.limit_seconds = 4;
    const tk::RunResult r = tk::run(kDisk + "/azmel", dir, opt);
    EXPECT_FALSE(r.timed_out) << tk::describe(r);
    return r.audio();
  };
  const tk::Wav full = song(nullptr), half = song("volume=50\n"), none = song("volume=0\n");
  ASSERT_TRUE(full.valid() && half.valid() && none.valid());
  ASSERT_EQ(half.samples.size(), full.samples.size());
  ASSERT_EQ(none.samples.size(), full.samples.size());
  int loudest = 0;
  size_t wrong = 0;
  for (size_t i = 0; i < full.samples.size(); ++i) {
    loudest = std::max(loudest, std::abs(int(full.samples[i])));
    if (half.samples[i] != full.samples[i] * 50 / 100 || none.samples[i] != 0) ++wrong;
  }
  EXPECT_GT(loudest, 1000) << "the song plays";
  EXPECT_EQ(wrong, 0u);
}

TEST(MusicEndToEnd, QuittingWithMusicEndsCleanly) {
  tk::TempDir dir;
  makeDisk(dir);
  tk::RunOptions opt;
  opt.audio = true;
  opt.script = std::string(kScript) + "at 3.5 type \"q\"\nat 4.5 press Space\n";
  opt.limit_seconds = 8;
  const tk::RunResult r = tk::run(kDisk + "/azmel", dir, opt);
  EXPECT_TRUE(r.ok()) << tk::describe(r);
  EXPECT_EQ(r.out, "");
  EXPECT_LT(r.audio().seconds(), 7.0) << "ended by itself, not at the limit";
}

TEST(MusicEndToEnd, AForeignDriverFileEndsTheProgramAtTheFirstSong) {
  tk::TempDir dir;
  makeDisk(dir);
  ASSERT_TRUE(dir.write("sbfmdrv.com", std::string("MZ another program")));
  tk::RunOptions opt;
  opt.audio = true;
  opt.script = kScript;
  opt.limit_seconds = 6;
  const tk::RunResult r = tk::run(kDisk + "/azmel", dir, opt);
  EXPECT_TRUE(questionShown(r));
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "Dos Error #11\n Error #100:  SBFMDRV sound driver not found \n")
      << tk::describe(r);
  EXPECT_EQ(r.exit_code, 100);
}

}  // namespace
