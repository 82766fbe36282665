/*
 * Loads the effect samples, starts the sound output and plays effects by number. Two shared
 * settings gate playing: soundOff is the switch, soundUnavailable records that set-up failed, and
 * both must be zero. setupSound comes before any playing and exitSound after it, since they load
 * and free the samples.
 */
#include "front/sound_effects.h"

#include <filekit/files.h>
#include <sndkit/snd.h>

#include <cstdio>

namespace kelvo {

namespace {

struct EffectSample {
  const char* file;
  uint8_t* samples;  // nullptr when loading failed
  uint32_t length;
};

// Indexed by Effect value, so the order here must match that enum.
EffectSample effects[] = {
    {"laser.wav", nullptr, 0},
    {"wooeep.wav", nullptr, 0},
    {"boom.wav", nullptr, 0},
    {"rumble.wav", nullptr, 0},
};

}  // namespace

// A file that fails to load keeps a null sample, which playEffect skips; the others still play.
void setupSound() {
  for (EffectSample& e : effects) {
    e.samples = snd_load_wav(e.file, &e.length);
    if (e.samples != nullptr) continue;
    std::fprintf(stderr, "ERROR loading sound:  %s\n", e.file);
    // As the other data files say it: a folder, FIFO or device in its place.
    if (filekit::path_kind(e.file) == filekit::PathKind::other) {
      std::fprintf(stderr, "%s: not a file\n", e.file);
    }
  }
  const char* error = nullptr;
  if (!snd_setup(&error)) {
    std::fprintf(stderr, "SB_Setup returned this error: %s \n", error != nullptr ? error : "");
    settings.soundOff = 1;
    settings.soundUnavailable = 1;
  }
  if (settings.soundOff == 0 && settings.soundUnavailable == 0) snd_start();
}

void playEffect(Effect effect) {
  if (effect < kEffectShot || effect > kEffectBonus) return;
  const EffectSample& e = effects[effect];
  if (settings.soundOff != 0 || settings.soundUnavailable != 0 || e.samples == nullptr) return;
  snd_play(e.samples, e.length, 1);
}

// After a failed set-up this changes nothing: soundOff is already 1 and cannot go back to 0.
void toggleSound() {
  if (settings.soundOff == 0) {
    settings.soundOff = 1;
  } else if (settings.soundUnavailable == 0) {
    settings.soundOff = 0;
    snd_start();
  }
}

void exitSound() {
  if (settings.soundUnavailable == 0) {
    snd_stop();
    snd_shutdown();
  }
  for (EffectSample& e : effects) {
    snd_free(e.samples);
    e.samples = nullptr;
    e.length = 0;
  }
}

}  // namespace kelvo
