#pragma once

namespace azmel {

// PC-speaker tones and the game's sound effects. Each effect ends with the
// speaker off; callers decide whether to play them (normally the game's sound switch).

// Sounds the speaker at hz (0 = silence) and waits ms milliseconds; the next
// tone follows without a gap.
void playTone(unsigned hz, unsigned ms);
void speakerOff();

void stepChirp();
void dieTick();
void rightAnswerBeeps();
void wrongAnswerBuzz();
void startTune();

}  // namespace azmel
