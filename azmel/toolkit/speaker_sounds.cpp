// PC-speaker tones and the game's effects.
#include "speaker_sounds.h"

#include <vpc/clock.h>
#include <vpc/sound.h>

namespace azmel {

namespace {

struct Tone {
  unsigned hz;  // 0 = silence
  unsigned ms;
};

// Taking the array by reference keeps its length N, so the tables need no end mark. The caller is
// held up for the sum of the times: 1120 ms for kStartTune.
template <size_t N>
void playTones(const Tone (&tones)[N]) {
  for (const Tone& t : tones) playTone(t.hz, t.ms);
  // playTone leaves its tone sounding, so the last one has to be stopped here.
  speakerOff();
}

const Tone kStepChirp[] = {{587, 50}, {698, 50}, {880, 50}};
const Tone kDieTick[] = {{554, 50}};
// Without the silent steps the three equal tones would run together into one.
const Tone kRightAnswer[] = {{1046, 50}, {0, 50}, {1046, 50}, {0, 50}, {1046, 50}};
const Tone kWrongAnswer[] = {{130, 350}};
const Tone kStartTune[] = {{698, 120},  {784, 120}, {880, 120},
                           {1046, 300}, {880, 160}, {1046, 300}};

}  // namespace

void playTone(unsigned hz, unsigned ms) {
  if (hz)
    vpc::speaker_tone(hz);
  else
    vpc::speaker_off();
  vpc::wait_ms(ms);
}

void speakerOff() {
  vpc::speaker_off();
}

void stepChirp() {
  playTones(kStepChirp);
}
void dieTick() {
  playTones(kDieTick);
}
void rightAnswerBeeps() {
  playTones(kRightAnswer);
}
void wrongAnswerBuzz() {
  playTones(kWrongAnswer);
}
void startTune() {
  playTones(kStartTune);
}

}  // namespace azmel
