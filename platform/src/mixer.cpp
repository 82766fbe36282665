#include "mixer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "vpc/clock.h"

namespace vpc::detail {

namespace {
constexpr float kSpeakerLevel = 7000.0f;
// About 5 kHz: takes the edge off the square wave without dulling it.
const float kSpeakerSmoothing =
    float(1.0 - std::exp(-2.0 * 3.14159265358979 * 5000.0 / kAudioRate));
}  // namespace

int Mixer::play(const int16_t* data, size_t frames, int rate, float volume) {
  if (!data || frames == 0 || rate <= 0) return -1;
  Voice* slot = nullptr;
  for (Voice& v : voices_)
    if (!v.data) {
      slot = &v;
      break;
    }
  if (!slot)  // all busy: the oldest voice gives way
    slot = &*std::min_element(voices_.begin(), voices_.end(),
                              [](const Voice& a, const Voice& b) { return a.id < b.id; });
  slot->data = data;
  slot->frames = frames;
  slot->pos = 0;
  slot->step = (uint64_t(rate) << 32) / kAudioRate;
  slot->volume = std::clamp(volume, 0.0f, 4.0f);
  slot->id = next_id_++;
  if (next_id_ <= 0) next_id_ = 1;
  return slot->id;
}

void Mixer::stop_samples() {
  for (Voice& v : voices_) v = Voice{};
}

void Mixer::set_speaker(uint32_t divisor) {
  speaker_hz_ = divisor ? double(kPitHz) / divisor : 0.0;
}

bool Mixer::quiet() const {
  return !fill_ && speaker_hz_ <= 0 && filtered_ == 0.0f &&
         std::none_of(voices_.begin(), voices_.end(), [](const Voice& v) { return v.data; });
}

void Mixer::render(int16_t* out, size_t frames) {
  // Nothing sounding and the speaker's filter settled at exactly 0: the mix
  // is the stream alone (or silence), sample for sample what the full pass
  // would give.
  const bool voices =
      std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) { return v.data != nullptr; });
  if (!voices && speaker_hz_ <= 0 && filtered_ == 0.0f) {
    std::fill_n(out, frames, int16_t(0));
    if (fill_) fill_(out, frames, user_);
    if (muted_) std::fill_n(out, frames, int16_t(0));  // the stream still runs on
    if (gain_ != 100)
      for (size_t i = 0; i < frames; ++i) out[i] = int16_t(out[i] * gain_ / 100);
    return;
  }
  acc_.assign(frames, 0);
  std::vector<int32_t>& acc = acc_;
  for (Voice& v : voices_) {
    if (!v.data) continue;
    for (size_t i = 0; i < frames; ++i) {
      const uint64_t idx = v.pos >> 32;
      if (idx >= v.frames) {
        v = Voice{};
        break;
      }
      // Linear interpolation between neighbouring source frames.
      int32_t a = v.data[idx];
      int32_t b = idx + 1 < v.frames ? v.data[idx + 1] : a;
      int32_t frac = int32_t((v.pos >> 16) & 0xFFFF);
      int32_t s = a + int32_t((int64_t(b - a) * frac) >> 16);
      acc[i] += int32_t(float(s) * v.volume);
      v.pos += v.step;
    }
  }
  const double inc = speaker_hz_ / kAudioRate;
  for (size_t i = 0; i < frames; ++i) {
    float target = 0;
    if (speaker_hz_ > 0) {
      target = phase_ < 0.5 ? kSpeakerLevel : -kSpeakerLevel;
      phase_ += inc;
      phase_ -= std::floor(phase_);
    }
    filtered_ += (target - filtered_) * kSpeakerSmoothing;
    acc[i] += int32_t(filtered_);
  }
  if (fill_) {
    stream_.assign(frames, 0);
    fill_(stream_.data(), frames, user_);
    for (size_t i = 0; i < frames; ++i) acc[i] += stream_[i];
  }
  if (muted_) acc.assign(frames, 0);
  for (size_t i = 0; i < frames; ++i)
    out[i] = int16_t(std::clamp(acc[i], -32768, 32767) * gain_ / 100);
}

int64_t SpeakerQueue::frame_of(uint64_t t) const {
  return base_frame_ + (int64_t(t) - int64_t(base_us_)) * int64_t(kAudioRate) / 1000000;
}

void SpeakerQueue::change(Mixer& m, uint64_t at_us, uint32_t divisor) {
  queue_.push_back({at_us, divisor});
  // A change this much older than the newest lands at the very start of the
  // next pull, whatever the drift and the pull's length: only its state is
  // left to hear. That keeps the queue short while nothing pulls (a page
  // before its first click, a stalled device).
  constexpr uint64_t kHeardUs = uint64_t(3 * kDriftFrames) * 1000000 / kAudioRate;
  while (queue_.front().at_us + kHeardUs < at_us) {
    m.set_speaker(queue_.front().divisor);
    queue_.pop_front();
  }
}

void SpeakerQueue::fill(Mixer& m, int16_t* out, size_t frames, uint64_t now_us) {
  const int64_t start = int64_t(frames_out_);
  const int64_t expected = start + int64_t(frames);
  if (!clock_tied_ || std::abs(frame_of(now_us) - expected) > kDriftFrames) {
    base_us_ = now_us;
    base_frame_ = expected;
    clock_tied_ = true;
  }
  size_t done = 0;
  while (!queue_.empty()) {
    const int64_t at_frame = frame_of(queue_.front().at_us) - start;
    if (at_frame >= int64_t(frames)) break;
    const size_t at = size_t(std::clamp<int64_t>(at_frame, int64_t(done), int64_t(frames)));
    m.render(out + done, at - done);
    done = at;
    m.set_speaker(queue_.front().divisor);
    queue_.pop_front();
  }
  m.render(out + done, frames - done);
  frames_out_ += frames;
}

}  // namespace vpc::detail
