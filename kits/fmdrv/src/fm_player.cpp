#include "fmdrv/fm_player.h"

#include <adplug/emuopl.h>

#include <algorithm>

namespace fmdrv {
namespace {
constexpr int kQuietLevel = 4;
}

// Passes every register write to the emulator and keeps the nine voices'
// key-on bits, so that the player knows when none can sound.
class FmPlayer::KeyWatch final : public Copl {
 public:
  // OPL2 at the output rate, mono 16-bit: no resampling pass, no second side.
  explicit KeyWatch(int rate) : chip_(rate, true, false) {}
  void write(int reg, int val) override {
    if (reg >= 0xB0 && reg <= 0xB8) {
      const unsigned bit = 1u << (reg - 0xB0);
      keys_ = (val & 0x20) ? keys_ | bit : keys_ & ~bit;
    }
    chip_.write(reg, val);
  }
  void init() override {
    keys_ = 0;
    chip_.init();
  }
  void update(short* buf, int samples) override { chip_.update(buf, samples); }
  bool anyKeyOn() const { return keys_ != 0; }

 private:
  CEmuopl chip_;
  unsigned keys_ = 0;
};

FmPlayer::FmPlayer(int sampleRate)
    : sampleRate_(sampleRate), chip_(std::make_unique<KeyWatch>(sampleRate)), sequencer_(*chip_) {
  setClockDivisor(0);
}

FmPlayer::~FmPlayer() = default;

void FmPlayer::setClockDivisor(uint16_t divisor) {
  tickPeriod_ = static_cast<uint64_t>(sampleRate_) * (divisor == 0 ? 65536u : divisor);
}

bool FmPlayer::render(int16_t* out, size_t frames) {
  bool ended = false;
  while (frames > 0) {
    size_t run = frames;
    if (sequencer_.playing()) {
      // Samples until the next clock tick; each sample advances kTimerClock units.
      const uint64_t left = tickPeriod_ - phase_;
      run = std::min<uint64_t>(frames, (left + kTimerClock - 1) / kTimerClock);
      run = std::max<size_t>(run, 1);
    }
    run = std::min<size_t>(run, 4096);
    // With every key off and the release tails died away, no voice sounds
    // until the next key-on: the chip is not run.
    const bool still = !chip_->anyKeyOn() || !sequencer_.playing();
    if (still && quietFrames_ >= static_cast<size_t>(sampleRate_ / 20)) {
      std::fill_n(out, run, 0);
    } else {
      mono_.resize(run);
      chip_->update(mono_.data(), static_cast<int>(run));
      bool quiet = true;
      for (size_t i = 0; i < run; ++i) {
        // A little gain lifts the voice mix to a level beside the other sounds.
        const int mixed = mono_[i] * 9 / 4;
        out[i] = static_cast<int16_t>(std::clamp(mixed, -32768, 32767));
        if (out[i] > kQuietLevel || out[i] < -kQuietLevel) quiet = false;
      }
      quietFrames_ = quiet && still ? quietFrames_ + run : 0;
    }
    out += run;
    frames -= run;
    if (sequencer_.playing()) {
      phase_ += run * kTimerClock;
      while (phase_ >= tickPeriod_ && sequencer_.playing()) {
        phase_ -= tickPeriod_;
        sequencer_.tick();
        if (!sequencer_.playing()) ended = true;
      }
    } else {
      phase_ = 0;
    }
  }
  return ended;
}

}  // namespace fmdrv
