#include "fmdrv/fm_player.h"

#include <adplug/nemuopl.h>

#include <algorithm>

namespace fmdrv {
namespace {
constexpr int kQuietLevel = 4;
}

FmPlayer::FmPlayer(int sampleRate)
    : sampleRate_(sampleRate), chip_(std::make_unique<CNemuopl>(sampleRate)), sequencer_(*chip_) {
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
    if (!sequencer_.playing() && quietFrames_ >= static_cast<size_t>(sampleRate_ / 2)) {
      std::fill_n(out, run, 0);
    } else {
      stereo_.resize(run * 2);
      chip_->update(stereo_.data(), static_cast<int>(run));
      bool quiet = true;
      for (size_t i = 0; i < run; ++i) {
        out[i] = static_cast<int16_t>((stereo_[2 * i] + stereo_[2 * i + 1]) / 2);
        if (out[i] > kQuietLevel || out[i] < -kQuietLevel) quiet = false;
      }
      quietFrames_ = quiet && !sequencer_.playing() ? quietFrames_ + run : 0;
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
