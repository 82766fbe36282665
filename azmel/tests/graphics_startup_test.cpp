// Adapter registers, palette values and the speaker effects' timing.
#include "graphics_startup.h"

#include <vpc/clock.h>

#include "speaker_sounds.h"
#include "toolkit_fixture.h"

using namespace azmel;

using namespace toolkit_test;

namespace {

// Checks the start-up code in three parts: RGB values turned into EGA palette values, the plane
// and bit mask registers, and the running time of the speaker effects. The register checks call
// the program's routines and read the result back from the adapter, so an expectation there rests
// on the calls before it.
class GraphicsStartupTest : public ToolkitTest {};

TEST_F(GraphicsStartupTest, EgaColourFromRgb) {
  struct Case {
    int r, g, b;
    uint8_t value;
  };
  // The red rows show how a channel is cut: 64 gives 0, 65 gives 32, 130 gives 4, and 195 gives
  // both bits, 32 + 4 = 36.
  const Case cases[] = {
      {255, 255, 255, 63}, {0, 0, 0, 0},   {130, 0, 0, 4}, {65, 0, 0, 32}, {64, 64, 64, 0},
      {0, 130, 0, 2},      {0, 0, 130, 1}, {0, 65, 0, 16}, {0, 0, 65, 8},  {195, 0, 0, 36},
  };
  for (const Case& c : cases)
    EXPECT_EQ(egaColourFromRgb(c.r, c.g, c.b), c.value) << c.r << "," << c.g << "," << c.b;
  setEgaPaletteFromRgb(5, 130, 0, 0);
  EXPECT_EQ(vpc::get_attribute(5), 4);
}

TEST_F(GraphicsStartupTest, PlaneSelectionAndRegisterCheck) {
  selectWritePlane(5);
  EXPECT_EQ(vpc::vga::read_sequencer(2), 2) << "plane 5 is plane 1";
  selectWritePlane(3);
  EXPECT_EQ(vpc::vga::read_sequencer(2), 8);
  // A mask other than 255 is set first, or the check for 255 after enableAllPlanes could pass
  // without it doing anything.
  setBitMask(0x0F);
  enableAllPlanes();
  EXPECT_EQ(vpc::vga::read_sequencer(2), 15);
  EXPECT_EQ(vpc::vga::read_graphics(8), 255);
  selectReadPlane(2);
  EXPECT_EQ(vpc::vga::read_graphics(4), 2);
  selectReadPlaneZero();
  EXPECT_EQ(vpc::vga::read_graphics(4), 0);
  detectEgaVga();
  EXPECT_TRUE(adapter.egaPresent);
  EXPECT_TRUE(adapter.registersReadable);
  EXPECT_EQ(vpc::vga::read_graphics(8), 255) << "the test value is taken back";
}

TEST_F(GraphicsStartupTest, EffectsLastTheirTones) {
  struct Case {
    const char* name;
    void (*play)();
    uint64_t ms;
  };
  const Case cases[] = {
      {"stepChirp", stepChirp, 150},
      {"dieTick", dieTick, 50},
      {"rightAnswerBeeps", rightAnswerBeeps, 250},
      {"wrongAnswerBuzz", wrongAnswerBuzz, 350},
      {"startTune", startTune, 1120},
  };
  for (const Case& c : cases) {
    uint64_t t0 = vpc::millis();
    c.play();
    uint64_t took = vpc::millis() - t0;
    // An effect may overrun its nominal length by 20 ms but never fall short of it.
    EXPECT_GE(took, c.ms) << c.name;
    EXPECT_LE(took, c.ms + 20) << c.name;
  }
}

}  // namespace
