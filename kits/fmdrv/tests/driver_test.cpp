// The resident driver through its interrupt interface, on the headless platform.
#include "fmdrv/driver.h"
#include "fmdrv/fm_player.h"

#include <gtest/gtest.h>
#include <vpc/clock.h>
#include <vpc/lifecycle.h>
#include <vpc/testkit.h>

#include <cstring>
#include <string>

#include "fmdrv_test/cmf_fixture.h"
#include "fmdrv_test/headless_platform.h"

namespace {

// Looks for the driver the way a program does, by the letters at the signature offset; the segment
// of a vector without a driver is readable too.
bool hasSignature(int v) {
  return std::memcmp(fmdrv::vectorSegment(v) + fmdrv::kSignatureOffset, "FMDRV", 5) == 0;
}

// Goes through the raw register interface on the first vector, so these tests see the numeric
// answers that the typed calls reduce to true or false.
uint16_t call(fmdrv::Function f, uint16_t ax = 0, const cmf_fixture::Bytes* data = nullptr,
              std::atomic<uint8_t>* status = nullptr) {
  fmdrv::Regs r;
  r.bx = f;
  r.ax = ax;
  if (data) {
    r.data = data->data();
    r.dataSize = data->size();
  }
  r.status = status;
  return fmdrv::call(fmdrv::kFirstVector, r);
}

// Waits in virtual time until the status byte drops to 0; the seconds it took.
double secondsUntilEnd(const std::atomic<uint8_t>& status) {
  // The wait gives up after 10 virtual seconds, so a song that does not end shows up as a wrong
  // duration.
  const uint64_t start = vpc::millis();
  while (status.load() != 0 && vpc::millis() - start < 10000) vpc::idle(5);
  return (vpc::millis() - start) / 1000.0;
}

struct DriverTest : ::testing::Test {
  void SetUp() override { startHeadlessPlatformWithAudio(); }
  // The resident is global to the process; left in place, it would answer in the next test, which
  // expects to start without one.
  void TearDown() override { fmdrv::unloadForTests(); }
  std::string writeTemp(const std::string& name, const std::string& bytes) {
    EXPECT_TRUE(scratch.write(name, bytes));
    return scratch.file(name);
  }
  vpc::testkit::TempDir scratch;
};

TEST_F(DriverTest, OnlyItsOwnProgramFileMakesItResident) {
  // This text is shorter than the driver's first line, so the read itself comes up short and the
  // answer is 11, the same as for a mismatch.
  const std::string wrong = writeTemp("other.com", "MZ something else");
  const std::string right = writeTemp("sbfmdrv.com", fmdrv::programFileText());
  EXPECT_EQ(fmdrv::startProgram(scratch.file("missing.com")), 2);
  EXPECT_EQ(fmdrv::startProgram(wrong), 11);
  // A refused program must leave no trace on any vector of the range.
  for (int v = fmdrv::kFirstVector; v <= fmdrv::kLastVector; ++v) EXPECT_FALSE(hasSignature(v));
  EXPECT_EQ(call(fmdrv::kReset), 0xFFFF) << "nobody answers yet";

  ASSERT_EQ(fmdrv::startProgram(right), 0);
  for (int v = fmdrv::kFirstVector; v <= fmdrv::kLastVector; ++v)
    EXPECT_EQ(hasSignature(v), v == fmdrv::kFirstVector) << v;
  EXPECT_EQ(call(fmdrv::kReset), 0);
  fmdrv::Regs reset;
  reset.bx = fmdrv::kReset;
  // The neighbouring vector must refuse even a valid function while the driver is resident.
  EXPECT_EQ(fmdrv::call(fmdrv::kFirstVector + 1, reset), 0xFFFF);
  EXPECT_EQ(fmdrv::startProgram(right), 0) << "a second start finds it resident";
}

TEST_F(DriverTest, StatusByteFollowsTheSongAtItsClockRate) {
  const std::string program = writeTemp("sbfmdrv.com", fmdrv::programFileText());
  ASSERT_EQ(fmdrv::startProgram(program), 0);
  std::atomic<uint8_t> status{0};
  const auto organ = cmf_fixture::organ();
  const cmf_fixture::Bytes instrument(organ.begin(), organ.end());
  // One note of 96 ticks, then the end.
  const cmf_fixture::Bytes music = {0x00, 0x90, 69, 100, 0x60, 0x80, 69, 0, 0x00, 0xFF, 0x2F, 0};
  const cmf_fixture::Bytes empty;

  EXPECT_EQ(call(fmdrv::kSetStatusByte, 0, nullptr, &status), 0);
  EXPECT_EQ(call(fmdrv::kSetInstruments, 0, &instrument), 0);
  struct Case {
    uint16_t divisor;
    double seconds;
  };
  // 1193180 / 96 = 12428 gives about 96 ticks a second, so the 96-tick note lasts one second; half
  // the divisor doubles the rate and halves the time.
  for (const Case c : {Case{fmdrv::kTimerClock / 96, 1.0}, Case{fmdrv::kTimerClock / 192, 0.5}}) {
    EXPECT_EQ(call(fmdrv::kSetClockRate, c.divisor), 0);
    ASSERT_EQ(call(fmdrv::kPlay, 0, &music), 0);
    EXPECT_NE(status.load(), 0);
    // The tolerance leaves room for the byte dropping only after a whole audio request is
    // rendered, and for polling in steps of 5 ms.
    EXPECT_NEAR(secondsUntilEnd(status), c.seconds, 0.1) << c.divisor;
    EXPECT_EQ(status.load(), 0);
  }

  ASSERT_EQ(call(fmdrv::kPlay, 0, &music), 0);
  EXPECT_EQ(call(fmdrv::kStop), 0);
  // Stop clears the byte itself, so it reads 0 without waiting for more audio to be rendered.
  EXPECT_EQ(status.load(), 0);
  EXPECT_EQ(call(fmdrv::kStop), 0) << "stopping a stopped song is no failure";
  EXPECT_EQ(call(fmdrv::kPlay, 0, &empty), 1) << "nothing to play";

  // Withdrawn, the byte is left alone however the song goes.
  EXPECT_EQ(call(fmdrv::kSetStatusByte, 0, nullptr, nullptr), 0);
  // The driver stores only 0 and 0xFF, so a 7 that survives proves it wrote nothing at either the
  // start or the end.
  status.store(7);
  ASSERT_EQ(call(fmdrv::kPlay, 0, &music), 0);
  // The last clock rate still holds, so the song takes half a second and has surely ended within
  // this wait.
  vpc::wait_ms(1500);
  EXPECT_EQ(status.load(), 7);
}

TEST_F(DriverTest, TypedCallsReachTheNumberedFunctions) {
  const fmdrv::Driver absent(fmdrv::kFirstVector);
  // A Driver can be built before anything is resident; it holds just the vector number, and each
  // call looks for the resident anew.
  EXPECT_EQ(absent.version(), 0xFFFF);
  EXPECT_FALSE(absent.reset()) << "no driver resident yet";
  ASSERT_EQ(fmdrv::startProgram(writeTemp("sbfmdrv.com", fmdrv::programFileText())), 0);

  const fmdrv::Driver driver(fmdrv::kFirstVector);
  const fmdrv::Driver elsewhere(fmdrv::kFirstVector + 1);
  EXPECT_EQ(driver.version(), 0x0100);
  // Both refusals, an unowned vector and a failed function, come back as plain false.
  EXPECT_FALSE(elsewhere.stop());
  std::atomic<uint8_t> status{0};
  const auto organ = cmf_fixture::organ();
  const cmf_fixture::Bytes music = {0x00, 0x90, 69, 100, 0x60, 0x80, 69, 0, 0x00, 0xFF, 0x2F, 0};
  EXPECT_TRUE(driver.reset());
  EXPECT_TRUE(driver.setStatusByte(&status));
  EXPECT_TRUE(driver.setInstruments(organ.data(), organ.size(), 1));
  EXPECT_TRUE(driver.transpose(-12));
  // 192 ticks a second, so the 96-tick song should end after half a second.
  EXPECT_TRUE(driver.setClockRate(static_cast<uint16_t>(fmdrv::kTimerClock / 192)));
  ASSERT_TRUE(driver.play(music.data(), music.size()));
  EXPECT_NE(status.load(), 0);
  EXPECT_NEAR(secondsUntilEnd(status), 0.5, 0.1);
  EXPECT_FALSE(driver.play(nullptr, 0)) << "nothing to play";
  // Started again so that stop() has a sounding song to end and a set byte to clear.
  ASSERT_TRUE(driver.play(music.data(), music.size()));
  EXPECT_TRUE(driver.stop());
  EXPECT_EQ(status.load(), 0);
}

}  // namespace
