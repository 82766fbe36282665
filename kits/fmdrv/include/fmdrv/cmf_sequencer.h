#pragma once
// The CMF sequencer of the FM driver: runs a CMF music block (MIDI-style
// events, delta times in clock ticks) on the nine melodic voices of an OPL2.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class Copl;

namespace fmdrv {

inline constexpr size_t kInstrumentBytes = 16;
inline constexpr unsigned kMaxInstruments = 128;
inline constexpr int kVoices = 9;

// One OPL2 instrument as a CMF instrument block holds it: the register
// values for 20h/23h, 40h/43h, 60h/63h, 80h/83h, E0h/E3h (modulator, then
// carrier) and C0h (feedback and connection).
struct Instrument {
  std::array<uint8_t, 11> reg{};
};

class CmfSequencer {
 public:
  explicit CmfSequencer(Copl& opl);

  // Silences the chip, forgets the song and the instruments.
  void reset();
  // Copies count instruments of 16 bytes; those beyond size stay silent.
  void setInstruments(const uint8_t* data, size_t size, unsigned count);
  void setTranspose(int semitones) { transpose_ = semitones; }
  // Starts the music block from its beginning (copied); false when empty.
  bool play(const uint8_t* music, size_t size);
  // Ends the song and releases its notes.
  void stop();
  bool playing() const { return playing_; }
  // One clock tick: runs the events that fall due.
  void tick();

 private:
  struct Voice {
    int channel = -1;
    int note = -1;  // as the song named it, before transposing
    bool on = false;
    int instrument = -1;  // loaded into the operators
    uint8_t blockFnumHigh = 0;
    uint32_t age = 0;
  };

  void runDueEvents();
  bool readDelta();
  bool readNumber(uint32_t& out);
  bool runEvent();
  void noteOn(int channel, int note, int velocity);
  void noteOff(int channel, int note);
  void allNotesOff();
  void loadInstrument(int voice, int instrument);
  void controller(int channel, int number, int value);
  void finish();
  bool byte(uint8_t& out);

  Copl& opl_;
  std::vector<Instrument> instruments_;
  std::vector<uint8_t> music_;
  size_t pos_ = 0;
  uint32_t wait_ = 0;
  uint8_t runningStatus_ = 0;
  bool playing_ = false;
  int transpose_ = 0;
  std::array<int, 16> program_{};
  std::array<int, 16> channelTranspose_{};
  std::array<Voice, kVoices> voices_{};
  uint32_t clock_ = 0;
};

// Block and F-number of an OPL2 note (MIDI numbering, 69 = A 440 Hz),
// packed as block << 10 | fnum.
uint16_t noteBlockFnum(int note);

}  // namespace fmdrv
