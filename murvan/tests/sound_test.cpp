#include <gtest/gtest.h>
#include <vpc/clock.h>

#include "memory_fixture.h"

namespace murvan {
namespace {

// Ticks in the virtual day, and 12:00:00 on the BIOS clock.
constexpr uint32_t kDay = vpc::kTicksPerDay;
constexpr uint32_t kNoon = kDay / 2;

class MurvanSoundTest : public MurvanTest {
 protected:
  void SetUp() override {
    MurvanTest::SetUp();
    con.ticks = kNoon;
  }
  struct Played {
    int hz_divisor;
    uint32_t from, to;  // ticks after the start
  };
  std::vector<Played> played() const {
    std::vector<Played> out;
    for (const auto& t : con.tones)
      out.push_back({t.divisor, t.start_tick - kNoon, t.end_tick - kNoon});
    return out;
  }
  uint32_t elapsed() const { return (con.ticks + kDay - kNoon) % kDay; }
};

TEST_F(MurvanSoundTest, TonesTakeTheirTicksAndTheFinalWaitIsShort) {
  EXPECT_EQ(run("SOUND 440, .5, 880, .5"), 0);
  const auto p = played();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].hz_divisor, 1190000 / 440);
  EXPECT_EQ(p[0].from, 0u);
  EXPECT_EQ(p[0].to, 9u);  // 0.5 x 18.2 = 9.1
  EXPECT_EQ(p[1].hz_divisor, 1190000 / 880);
  EXPECT_EQ(p[1].to, 18u);
  EXPECT_FALSE(con.speaker_sounding);
  // Until just past 1.1 s: tick 21 is 1.153 s.
  EXPECT_EQ(elapsed(), 21u);
}

TEST_F(MurvanSoundTest, RestsTakeNoTimeWhereTheyStandButLengthenTheFinalWait) {
  run("SOUND 30, 2, 440, 1");
  const auto p = played();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].from, 0u);
  EXPECT_EQ(p[0].to, 18u);
  // Past 3.1 s: tick 57 is 3.131 s.
  EXPECT_EQ(elapsed(), 57u);
}

TEST_F(MurvanSoundTest, ListShapes) {
  const struct {
    const char* line;
    size_t tones;
    uint32_t last_to;
    uint32_t total;
  } cases[] = {
      {"SOUND 440", 1, 0, 2},            // no duration: 0 ticks, then about 0.1 s
      {"SOUND 440, 1, 880", 2, 18, 21},  // the odd frequency gets duration 0
      {"SOUND 440, 1, R", 1, 18, 21},    // R after a space is a zero frequency
      {"SOUND", 0, 0, 2},
      {"SOUND 40000, 1", 1, 18, 21},  // above 16 bits: the highest tone
  };
  for (const auto& c : cases) {
    MemoryConsole fresh;
    fresh.ticks = kNoon;
    set_console(&fresh);
    EXPECT_EQ(run_command_line(c.line), 0) << c.line;
    ASSERT_EQ(fresh.tones.size(), c.tones) << c.line;
    if (c.tones > 0) {
      EXPECT_EQ(fresh.tones.back().end_tick - kNoon, c.last_to) << c.line;
    }
    EXPECT_EQ(fresh.ticks - kNoon, c.total) << c.line;
  }
  MemoryConsole high;
  set_console(&high);
  run_command_line("SOUND 40000, 1");
  EXPECT_EQ(high.tones[0].divisor, 1190000 / 32767);
}

TEST_F(MurvanSoundTest, AKeyEndsTheSequenceAndIsUsedUp) {
  con.add_keys("k", kNoon);
  run("SOUND 440, 1, 880, 1");
  EXPECT_TRUE(con.tones.empty());
  EXPECT_EQ(con.poll_key(), "");

  MemoryConsole later;
  later.ticks = kNoon;
  later.add_keys("k", kNoon + 5);  // typed during the first tone
  set_console(&later);
  run_command_line("SOUND 440, 1, 880, 1, 660, 1");
  ASSERT_EQ(later.tones.size(), 1u);
  EXPECT_EQ(later.ticks - kNoon, 18u);  // no final wait
}

TEST_F(MurvanSoundTest, RepeatRunsUntilAKey) {
  con.add_keys("q", kNoon + 50);
  run("SOUND 440, 1,R");
  // Passes start at 0, 18, 36 and 54; the key is seen at the start of the fourth.
  EXPECT_EQ(con.tones.size(), 3u);
  EXPECT_EQ(elapsed(), 54u);

  MemoryConsole rests;
  rests.ticks = kNoon;
  rests.add_keys("q", kNoon + 30);
  set_console(&rests);
  run_command_line("SOUND 30, 1,r");  // silent passes wait instead of spinning
  EXPECT_TRUE(rests.tones.empty());
  EXPECT_EQ(rests.ticks - kNoon, 30u);
  EXPECT_FALSE(rests.starved);

  MemoryConsole ended;
  ended.input_is_file = true;
  set_console(&ended);
  run_command_line("SOUND 440, 1,R");  // no key can come: one pass
  EXPECT_EQ(ended.tones.size(), 1u);
  EXPECT_EQ(ended.ticks, 21u);  // with the final wait of a single pass
}

TEST_F(MurvanSoundTest, FinalWaitAcrossMidnight) {
  con.ticks = kDay - 5;
  run("SOUND 440, 1");
  // 18 ticks of tone and a short tail, wrapping to the new day.
  EXPECT_EQ(con.ticks, 16u);
  EXPECT_FALSE(con.starved);
}

TEST_F(MurvanSoundTest, FinalWaitIsAtMostADay) {
  con.ticks = kDay - 1000;
  run("SOUND 30, 100000");
  // One whole day later, give or take the last tick.
  EXPECT_LE((con.ticks + kDay - (kDay - 1000)) % kDay, 2u);
}

TEST_F(MurvanSoundTest, NegativeDurationLeavesTheSpeakerOnUntilTheNextTone) {
  run("SOUND 440, -1, 880, 1");
  const auto p = played();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].to, 18u);  // waits the absolute value, still sounding
  EXPECT_EQ(p[1].from, 18u);
  EXPECT_EQ(p[1].to, 36u);
  EXPECT_FALSE(con.speaker_sounding);
}

TEST_F(MurvanSoundTest, PauseEndsOnAKeyAButtonOrTheEndOfInput) {
  con.add_keys(std::string{'\0', 'H'}, kNoon + 7);
  EXPECT_EQ(run("PAUSE"), 0);
  EXPECT_EQ(elapsed(), 7u);
  EXPECT_EQ(con.poll_key(), "");  // the whole extended key was used up

  MemoryConsole mouse;
  mouse.mouse_present = true;
  mouse.add_mouse({12, 0, false, true});
  set_console(&mouse);
  run_command_line("PAUSE");
  EXPECT_EQ(mouse.ticks, 12u);
  EXPECT_EQ(mouse.mouse_resets, 0);

  MemoryConsole file;
  file.input_is_file = true;
  set_console(&file);
  run_command_line("PAUSE");
  EXPECT_FALSE(file.starved);
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(file.row_text(r), std::string(80, ' '));
}

}  // namespace
}  // namespace murvan
