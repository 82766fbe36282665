/*
 * Turns the bytes of a WAVE file into 16-bit mono samples and converts them to another rate. The
 * decoder walks the chunks, takes the layout from the format chunk and returns at the first data
 * chunk, so the format must come before it. The output is written only once all checks have
 * passed; a refused file leaves it as it was.
 */
#include "sndkit/wav.h"

#include <cstring>

namespace {

// The top byte is widened to unsigned first, because shifting it by 24 as an int could reach the
// sign bit.
uint32_t dword(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
unsigned word(const uint8_t* p) {
  return p[0] | (p[1] << 8);
}

// Longest sound accepted, so that a wrong header cannot ask for gigabytes.
constexpr size_t kMaxFrames = 16u << 20;

}  // namespace

bool decodeWav(const uint8_t* data, size_t size, WavSound* out) {
  if (data == nullptr || size < 12) return false;
  if (std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) return false;
  bool haveFormat = false;
  unsigned channels = 0, bits = 0;
  uint32_t rate = 0;
  size_t pos = 12;
  while (pos + 8 <= size) {
    const uint8_t* chunk = data + pos;
    const uint32_t length = dword(chunk + 4);
    const size_t bodyPos = pos + 8;
    const size_t available = size - bodyPos;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (length < 16 || available < 16) return false;
      const uint8_t* f = data + bodyPos;
      if (word(f) != 1) return false;  // PCM only
      channels = word(f + 2);
      rate = dword(f + 4);
      bits = word(f + 14);
      if (channels < 1 || channels > 2 || (bits != 8 && bits != 16)) return false;
      if (rate < 1000 || rate > 192000) return false;
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) return false;
      // A data length past the end of the file is cut to what is there.
      const size_t bytes = length < available ? length : available;
      const size_t frameBytes = channels * (bits / 8);
      // A trailing partial frame is dropped: 3 bytes of 16-bit mono give 1 frame. The divisor is
      // never 0, since an accepted format has 1 to 4 bytes a frame.
      const size_t frames = bytes / frameBytes;
      if (frames > kMaxFrames) return false;
      const uint8_t* d = data + bodyPos;
      out->rate = static_cast<int>(rate);
      out->samples.resize(frames);
      for (size_t i = 0; i < frames; ++i) {
        int sum = 0;
        for (unsigned c = 0; c < channels; ++c) {
          const uint8_t* s = d + i * frameBytes + c * (bits / 8);
          // 8-bit samples are unsigned around 128, so 255 becomes 127 * 256 = 32512; 16-bit ones
          // are already signed.
          sum += bits == 8 ? (static_cast<int>(s[0]) - 128) * 256
                           : static_cast<int16_t>(static_cast<uint16_t>(word(s)));
        }
        out->samples[i] = static_cast<int16_t>(sum / static_cast<int>(channels));
      }
      return true;
    }
    // Chunks are padded to even lengths.
    const size_t step = 8 + static_cast<size_t>(length) + (length & 1);
    // Comparing with the bytes left keeps pos within size, so the subtractions above cannot wrap.
    if (step > size - pos) break;
    pos += step;
  }
  return false;
}

std::vector<int16_t> resampleTo(const WavSound& sound, int rate) {
  std::vector<int16_t> out;
  if (sound.samples.empty() || sound.rate <= 0 || rate <= 0) return out;
  if (sound.rate == rate) return sound.samples;
  const size_t n = sound.samples.size();
  // The fraction is cut off: 4 samples from 11025 to 5512 give 1.9998, so 1.
  const size_t outFrames = static_cast<size_t>(static_cast<double>(n) * rate / sound.rate);
  out.resize(outFrames);
  const double step = static_cast<double>(sound.rate) / rate;
  for (size_t i = 0; i < outFrames; ++i) {
    const double src = static_cast<double>(i) * step;
    const size_t a = static_cast<size_t>(src);
    // The last sample has no right neighbour and blends with itself. Doubling 4 samples puts
    // output 7 at 3.5, where a and b are both 3.
    const size_t b = a + 1 < n ? a + 1 : n - 1;
    const double t = src - static_cast<double>(a);
    out[i] = static_cast<int16_t>(sound.samples[a] * (1.0 - t) + sound.samples[b] * t);
  }
  return out;
}
