#pragma once
// An OPL2 emulation driven by the CMF sequencer at the driver's clock rate,
// rendered into 16-bit mono samples. Not thread-safe; the resident driver
// guards it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "fmdrv/cmf_sequencer.h"

class Copl;

namespace fmdrv {

// The interval timer's input clock as the driver's interface counts it;
// clock divisors count in its periods. Programs compute their divisor from
// this same figure and the driver divides it back, so a song plays at the
// ticks a second its file asks for. It is 2 counts below the platform's
// vpc::kPitHz because that is the figure the driver interface was made
// with: using kPitHz here alone would shift every song's tempo against its
// program's divisor (and every captured song by a sample here and there).
inline constexpr uint32_t kTimerClock = 1193180;

class FmPlayer {
 public:
  explicit FmPlayer(int sampleRate);
  ~FmPlayer();

  CmfSequencer& sequencer() { return sequencer_; }
  // Ticks per second = kTimerClock / divisor; 0 counts as 65536.
  void setClockDivisor(uint16_t divisor);
  // Fills frames samples, stepping the song at its clock rate. Returns true
  // when the song ended inside this stretch. While no key is on and the
  // notes have died away the chip is not run: silence costs nothing.
  bool render(int16_t* out, size_t frames);

 private:
  class KeyWatch;
  int sampleRate_;
  std::unique_ptr<KeyWatch> chip_;
  CmfSequencer sequencer_;
  uint64_t tickPeriod_ = 0;  // in units of 1 / (sampleRate * kTimerClock) s
  uint64_t phase_ = 0;
  size_t quietFrames_ = 0;  // rendered near silence with no key on
  std::vector<short> mono_;
};

}  // namespace fmdrv
