/*
 * Plays a CMF event stream on an OPL2 chip with its nine melodic voices. play() copies the song
 * and runs what is due at once; after that tick() counts down the delta in wait_, and
 * runDueEvents() handles events until one has a delta above zero. The end-of-track event, or data
 * that cannot be read, ends the song through finish(), which keys off whatever still sounds.
 * Nothing here locks, so calls from several threads must be serialised by the caller.
 */
#include "fmdrv/cmf_sequencer.h"

#include <adplug/opl.h>

#include <algorithm>
#include <cmath>

namespace fmdrv {
namespace {

// Modulator operator offset of each melodic voice; its carrier is 3 above.
constexpr std::array<int, kVoices> kModulator = {0, 1, 2, 8, 9, 10, 16, 17, 18};
// Register bases of the instrument bytes 0..9, modulator and carrier alternating.
constexpr std::array<int, 5> kOperatorRegs = {0x20, 0x40, 0x60, 0x80, 0xE0};

constexpr int kMarker = 0x66;
constexpr int kTransposeUp = 0x68;
constexpr int kTransposeDown = 0x69;
constexpr int kAllNotesOff = 0x7B;

// 49716 Hz is the OPL2 sample clock (14.31818 MHz / 288).
std::array<uint16_t, 128> makeNoteTable() {
  std::array<uint16_t, 128> table{};
  for (int note = 0; note < 128; ++note) {
    const double hz = 440.0 * std::pow(2.0, (note - 69) / 12.0);
    // Note 69 gives block 69 / 12 - 1 = 4 and F-number 440 * 65536 / 49716 = 580, stored as 4 <<
    // 10 | 580 = 0x1244.
    int block = std::clamp(note / 12 - 1, 0, 7);
    long fnum = std::lround(hz * (1 << (20 - block)) / 49716.0);
    while (fnum > 1023 && block < 7) {
      ++block;
      fnum = std::lround(hz * (1 << (20 - block)) / 49716.0);
    }
    // Block 7 is the highest, so the F-number saturates there at 1023, about 6.2 kHz: note 115
    // would need 1034, and all notes from it up share one pitch.
    table[note] = static_cast<uint16_t>(block << 10 | std::min(fnum, 1023L));
  }
  return table;
}

const std::array<uint16_t, 128> kNoteTable = makeNoteTable();

}  // namespace

// Transposing can push a note outside 0..127; clamping keeps the index inside the table.
uint16_t noteBlockFnum(int note) {
  return kNoteTable[std::clamp(note, 0, 127)];
}

// reset() already writes to the chip, so opl must be fully constructed before this and must
// outlive the sequencer.
CmfSequencer::CmfSequencer(Copl& opl) : opl_(opl) {
  reset();
}

void CmfSequencer::reset() {
  playing_ = false;
  music_.clear();
  pos_ = 0;
  wait_ = 0;
  runningStatus_ = 0;
  transpose_ = 0;
  program_.fill(0);
  channelTranspose_.fill(0);
  voices_ = {};
  instruments_.assign(kMaxInstruments, Instrument{});
  // The chip is initialised first, because the register writes below would be lost if init() came
  // after them.
  opl_.init();
  opl_.write(0x01, 0x20);  // let the instruments choose their waveforms
  opl_.write(0xBD, 0x00);  // melodic mode
  for (int v = 0; v < kVoices; ++v) opl_.write(0xB0 + v, 0);
}

// Slots without a whole record in the table stay at their default: a count of 3 with data for two
// records fills slots 0 and 1. Notes already sounding keep the registers they were started with.
void CmfSequencer::setInstruments(const uint8_t* data, size_t size, unsigned count) {
  count = std::min(count, kMaxInstruments);
  instruments_.assign(kMaxInstruments, Instrument{});
  for (unsigned i = 0; i < count; ++i) {
    const size_t at = i * kInstrumentBytes;
    if (data == nullptr || at + kInstrumentBytes > size) break;
    std::copy_n(data + at, instruments_[i].reg.size(), instruments_[i].reg.begin());
  }
  for (Voice& v : voices_) v.instrument = -1;  // reload on the next note
}

// The caller's buffer may go away after the return, since the song is copied. The driver-wide
// transpose_ carries over from song to song, while programs and channel transposes start afresh.
// True does not mean the song still plays: one whose deltas are all 0 has ended by then.
bool CmfSequencer::play(const uint8_t* music, size_t size) {
  stop();
  if (music == nullptr || size == 0) return false;
  music_.assign(music, music + size);
  pos_ = 0;
  runningStatus_ = 0;
  program_.fill(0);
  channelTranspose_.fill(0);
  playing_ = true;
  if (readDelta()) runDueEvents();
  return true;
}

void CmfSequencer::stop() {
  if (playing_) finish();
}

void CmfSequencer::finish() {
  playing_ = false;
  allNotesOff();
}

void CmfSequencer::tick() {
  if (!playing_) return;
  if (wait_ > 0) --wait_;
  runDueEvents();
}

void CmfSequencer::runDueEvents() {
  while (playing_ && wait_ == 0) {
    // A song ends by either read returning false; finish() clears playing_, which also leaves this
    // loop.
    if (!runEvent() || !readDelta()) finish();
  }
}

bool CmfSequencer::byte(uint8_t& out) {
  if (pos_ >= music_.size()) return false;
  out = music_[pos_++];
  return true;
}

// Variable-length quantity of at most four bytes, as in MIDI files.
bool CmfSequencer::readNumber(uint32_t& out) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    uint8_t b;
    if (!byte(b)) return false;
    // Seven bits a byte, highest first: 0x81 0x48 gives 1 << 7 | 72 = 200.
    value = value << 7 | (b & 0x7F);
    if (!(b & 0x80)) {
      out = value;
      return true;
    }
  }
  return false;
}

bool CmfSequencer::readDelta() {
  return readNumber(wait_);
}

bool CmfSequencer::runEvent() {
  uint8_t status;
  if (!byte(status)) return false;
  if (status < 0x80) {  // running status: this byte is already data
    if (runningStatus_ == 0) return false;
    // Step back so that the reads below see this byte as the event's first data byte.
    --pos_;
    status = runningStatus_;
  } else if (status < 0xF0) {
    runningStatus_ = status;
  }
  const int channel = status & 0x0F;
  uint8_t a = 0, b = 0;
  switch (status & 0xF0) {
    case 0x80:
      if (!byte(a) || !byte(b)) return false;
      noteOff(channel, a & 0x7F);
      return true;
    case 0x90:
      if (!byte(a) || !byte(b)) return false;
      if ((b & 0x7F) == 0)
        noteOff(channel, a & 0x7F);
      else
        noteOn(channel, a & 0x7F, b & 0x7F);
      return true;
    case 0xA0:
    case 0xE0:  // aftertouch and pitch bend are not voiced
      // The data bytes must still be consumed, or the next delta would be read from the wrong
      // place.
      return byte(a) && byte(b);
    case 0xB0:
      if (!byte(a) || !byte(b)) return false;
      controller(channel, a & 0x7F, b & 0x7F);
      return true;
    case 0xC0:
      if (!byte(a)) return false;
      program_[channel] = a & 0x7F;
      return true;
    case 0xD0:
      return byte(a);
    default:
      break;
  }
  // System events: exclusive data is skipped, the end-of-track meta ends the song.
  uint32_t length = 0;
  if (status == 0xFF) {
    uint8_t type;
    if (!byte(type)) return false;
    if (type == 0x2F) return false;
  } else if (status != 0xF0 && status != 0xF7) {
    return true;  // single-byte system messages carry no data
  }
  if (!readNumber(length)) return false;
  // Comparing with what remains, instead of adding length to pos_, cannot overflow; pos_ never
  // passes the end, so the subtraction does not wrap.
  if (length > music_.size() - pos_) return false;
  pos_ += length;
  return true;
}

// Transpose values are whole half steps and apply to later notes only. Up and down share one slot
// for each channel, so the last one sent replaces the other.
void CmfSequencer::controller(int channel, int number, int value) {
  switch (number) {
    case kTransposeUp:
      channelTranspose_[channel] = value;
      break;
    case kTransposeDown:
      channelTranspose_[channel] = -value;
      break;
    case kAllNotesOff:
      for (int v = 0; v < kVoices; ++v)
        if (voices_[v].on && voices_[v].channel == channel) noteOff(channel, voices_[v].note);
      break;
    case kMarker:  // markers and the rest do not change the sound
    default:
      break;
  }
}

// Voice 3 has modulator offset 8, so bytes 0 and 1 go to 0x28 and 0x2B, and byte 10 to the voice's
// own register 0xC3.
void CmfSequencer::loadInstrument(int voice, int instrument) {
  const Instrument& ins = instruments_[instrument];
  const int mod = kModulator[voice];
  for (size_t i = 0; i < kOperatorRegs.size(); ++i) {
    opl_.write(kOperatorRegs[i] + mod, ins.reg[2 * i]);
    opl_.write(kOperatorRegs[i] + mod + 3, ins.reg[2 * i + 1]);
  }
  opl_.write(0xC0 + voice, ins.reg[10]);
  voices_[voice].instrument = instrument;
}

void CmfSequencer::noteOn(int channel, int note, int velocity) {
  const int instrument = program_[channel];
  // A free voice that already holds the instrument, else the free voice
  // unused longest, else the oldest sounding note gives way.
  int pick = -1;
  for (int v = 0; v < kVoices; ++v) {
    const Voice& cand = voices_[v];
    if (cand.on) continue;
    if (pick < 0) {
      pick = v;
      continue;
    }
    const Voice& best = voices_[pick];
    const bool candSame = cand.instrument == instrument, bestSame = best.instrument == instrument;
    // If just one of the two holds the instrument it wins whatever its age, which saves a reload;
    // otherwise the earlier key-on wins.
    if (candSame != bestSame ? candSame : cand.age < best.age) pick = v;
  }
  if (pick < 0) {
    pick = 0;
    for (int v = 1; v < kVoices; ++v)
      if (voices_[v].age < voices_[pick].age) pick = v;
    opl_.write(0xB0 + pick, voices_[pick].blockFnumHigh);  // key off to retrigger
  }
  Voice& voice = voices_[pick];
  if (voice.instrument != instrument) loadInstrument(pick, instrument);
  // Softer notes attenuate the carrier by up to 15 steps of 0.75 dB.
  const uint8_t level = instruments_[instrument].reg[3];
  // A higher value is quieter: level 5 at velocity 63 becomes 5 + (64 >> 3) = 13. This write must
  // follow loadInstrument(), which puts the plain level in the same register.
  const int attenuation = std::min(63, (level & 0x3F) + ((127 - velocity) >> 3));
  opl_.write(0x43 + kModulator[pick], (level & 0xC0) | attenuation);

  const uint16_t bf = noteBlockFnum(note + transpose_ + channelTranspose_[channel]);
  voice.blockFnumHigh = static_cast<uint8_t>(bf >> 8);
  opl_.write(0xA0 + pick, bf & 0xFF);
  opl_.write(0xB0 + pick, 0x20 | voice.blockFnumHigh);
  voice.channel = channel;
  // Kept as the song wrote it, before transposing, so its note-off still matches after a transpose
  // change.
  voice.note = note;
  voice.on = true;
  voice.age = ++clock_;
}

void CmfSequencer::noteOff(int channel, int note) {
  for (int v = 0; v < kVoices; ++v) {
    Voice& voice = voices_[v];
    if (voice.on && voice.channel == channel && voice.note == note) {
      // Writing the same block and F-number without the key bit lets the release tail keep its
      // pitch.
      opl_.write(0xB0 + v, voice.blockFnumHigh);
      voice.on = false;
    }
  }
}

void CmfSequencer::allNotesOff() {
  for (int v = 0; v < kVoices; ++v) {
    if (voices_[v].on) opl_.write(0xB0 + v, voices_[v].blockFnumHigh);
    voices_[v].on = false;
  }
}

}  // namespace fmdrv
