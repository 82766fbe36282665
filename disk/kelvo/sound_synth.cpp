/*
 * Computes four sound effects sample by sample and returns them as bytes. Each effect fills a
 * buffer of doubles, shaping oscillators and, in three of them, filtered noise with an envelope,
 * and then passes it to toPcm, which fades, clamps and converts it. Oscillator phases are counted
 * in cycles, not radians. Noise depends only on the sample number and a fixed seed, so an effect
 * is the same at every call.
 */
#include "sound_synth.h"

#include <algorithm>
#include <cmath>

#include "canvas.h"

namespace kdisk {

namespace {

// Samples in -1..1 to unsigned 8-bit, with a short fade at both ends against clicks.
std::vector<uint8_t> toPcm(const std::vector<double>& s) {
  std::vector<uint8_t> out(s.size());
  const size_t fade = 64;
  for (size_t i = 0; i < s.size(); ++i) {
    double g = 1.0;
    if (i < fade) g = static_cast<double>(i) / fade;
    // The first sample gets gain 0 and the last 1/64. At 11025 samples a second the 64 samples
    // last just under 6 ms.
    if (s.size() - i < fade) g = std::min(g, static_cast<double>(s.size() - i) / fade);
    double v = std::clamp(s[i] * g, -1.0, 1.0);
    // Silence is 128, and full swing stays within 1 to 255.
    out[i] = static_cast<uint8_t>(std::lround(128 + v * 127));
  }
  return out;
}

// Deterministic white noise in -1..1.
double noise(int i, uint32_t seed) {
  return hashUnit(i, 0, seed) * 2 - 1;
}

}  // namespace

std::vector<uint8_t> laserSound() {
  const int n = kSampleRate * 18 / 100;
  std::vector<double> s(n);
  double phase = 0;
  for (int i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / n;
    // The pitch drops from 1800 Hz to 12 percent of that, 216 Hz.
    double f = 1800 * std::pow(0.12, t);  // a fast falling zap
    // Adding up the step for each sample keeps the wave unbroken while its pitch changes;
    // multiplying the time by the current pitch would bend it.
    phase += f / kSampleRate;
    double square = std::fmod(phase, 1.0) < 0.5 ? 1 : -1;
    double saw = 2 * std::fmod(phase * 1.5, 1.0) - 1;
    s[i] = (0.55 * square + 0.35 * saw) * std::pow(1 - t, 1.5);
  }
  return toPcm(s);
}

std::vector<uint8_t> wooeepSound() {
  const int n = kSampleRate * 38 / 100;
  std::vector<double> s(n);
  double phase = 0, lp = 0;
  for (int i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / n;
    // "Woo" down, then "eep" up, over a crackle of debris.
    double f = t < 0.45 ? 600 - 380 * (t / 0.45) : 220 + 1400 * std::pow((t - 0.45) / 0.55, 1.6);
    phase += f / kSampleRate;
    double tone = std::sin(2 * M_PI * phase) + 0.4 * (std::fmod(phase, 1.0) < 0.5 ? 1 : -1);
    // A simple low-pass: lp moves 30 percent of the way to each new noise value, which takes off
    // the harshest hiss.
    lp += (noise(i, 31) - lp) * 0.3;
    // The attack is over after a thirtieth of the sound, about 13 ms.
    double env = std::min(1.0, t * 30) * std::pow(1 - t, 0.8);
    s[i] = (0.55 * tone + 0.5 * lp * (1 - t)) * env;
  }
  return toPcm(s);
}

std::vector<uint8_t> boomSound() {
  const int n = kSampleRate * 50 / 100;
  std::vector<double> s(n);
  double lp1 = 0, lp2 = 0, phase = 0;
  for (int i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / n;
    double cutoff = 0.35 * std::pow(1 - t, 2) + 0.04;  // the blast darkens as it dies
    lp1 += (noise(i, 47) - lp1) * cutoff;
    // Filtering a second time with the same coefficient, which falls from 0.39 to 0.04, dulls the
    // noise more steeply.
    lp2 += (lp1 - lp2) * cutoff;
    phase += (90 - 50 * t) / kSampleRate;
    double thump = std::sin(2 * M_PI * phase) * std::exp(-t * 9);
    double env = std::exp(-t * 4.5);
    // tanh bends loud peaks smoothly towards 1, so the clamp in toPcm does not cut them flat.
    s[i] = std::tanh((2.6 * lp2 + 0.9 * thump) * env * 1.6);
  }
  return toPcm(s);
}

std::vector<uint8_t> rumbleSound() {
  const int n = kSampleRate * 50 / 100;
  std::vector<double> s(n);
  double lp = 0, p1 = 0, p2 = 0;
  for (int i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / n;
    // A deep rising rumble under a bright rising chime: a reward, not a hit.
    lp += (noise(i, 53) - lp) * 0.05;
    p1 += (70 + 90 * t) / kSampleRate;
    // The floor makes six steps of a quarter octave each, from 440 Hz to about 1047 Hz.
    p2 += (440 * std::pow(2.0, std::floor(t * 6) / 4)) / kSampleRate;
    double rumble = (std::fmod(p1, 1.0) < 0.5 ? 1 : -1) * 0.4 + lp * 2.0;
    // The second sine swings the chime's loudness between 0.2 and 1.0 of its level, 18 times over
    // the sound.
    double chime = std::sin(2 * M_PI * p2) * 0.45 * (0.6 + 0.4 * std::sin(2 * M_PI * t * 18));
    double env = std::min(1.0, t * 20) * (1 - t);
    s[i] = (rumble * 0.6 + chime) * env;
  }
  return toPcm(s);
}

}  // namespace kdisk
