/*
 * Keeps one FM driver for the whole process behind a numbered call interface. startProgram checks
 * the program file, creates the Resident and gives it to the platform's audio stream, which then
 * pulls samples through fill. Driver's methods pack their arguments into Regs and go through call,
 * which checks the vector, to the switch that works the sequencer. That switch and fill take the
 * same lock, so a call waits while samples are being rendered.
 */
#include "fmdrv/driver.h"

#include <vpc/sound.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>

#include "fmdrv/fm_player.h"

namespace fmdrv {
namespace {

constexpr uint16_t kOk = 0;
constexpr uint16_t kFailed = 1;
// Given by call itself when the vector is not the driver's. The typed methods compare with kOk, so
// this and kFailed both become false.
constexpr uint16_t kNoDriver = 0xFFFF;

// The lock covers player and status. The pointer to the Resident lies outside it, so starting and
// unloading must not overlap with calls.
struct Resident {
  std::mutex lock;
  FmPlayer player{vpc::kAudioRate};
  // Not owned: the byte must stay valid until it is replaced or withdrawn, as fill writes to it.
  std::atomic<uint8_t>* status = nullptr;
  int vector = kFirstVector;
};

// Destroyed only after the platform's exit-time teardown (registered with
// atexit later) has closed the audio device that pulls samples from it.
std::unique_ptr<Resident> resident;

const std::array<uint8_t, kSegmentBytes> kDriverSegment = [] {
  std::array<uint8_t, kSegmentBytes> s{};
  std::memcpy(s.data() + kSignatureOffset, "FMDRV", 5);
  return s;
}();
// Stands in for vectors the driver does not hold, so a search for the signature can read any of
// them without a null check.
const std::array<uint8_t, kSegmentBytes> kOtherSegment{};

void fill(int16_t* out, size_t frames, void* user) {
  auto* r = static_cast<Resident*>(user);
  std::lock_guard<std::mutex> guard(r->lock);
  if (r->player.render(out, frames) && r->status) r->status->store(0);
}

uint16_t run(Resident& r, const Regs& regs) {
  std::lock_guard<std::mutex> guard(r.lock);
  CmfSequencer& seq = r.player.sequencer();
  switch (regs.bx) {
    case kVersion:
      return 0x0100;
    case kSetStatusByte:
      r.status = regs.status;
      return kOk;
    case kSetInstruments:
      seq.setInstruments(regs.data, regs.dataSize, regs.cx);
      return kOk;
    case kSetSystemClock:  // the platform keeps its own clock
      return kOk;
    case kSetClockRate:
      r.player.setClockDivisor(regs.ax);
      return kOk;
    case kTranspose:
      // AX carries the sign in 16 bits: -2 arrives as 0xFFFE and the cast makes it -2 again.
      seq.setTranspose(static_cast<int16_t>(regs.ax));
      return kOk;
    case kPlay:
      if (!seq.play(regs.data, regs.dataSize)) return kFailed;
      // Follows playing(), so a song already over does not leave the byte at 0xFF. A refused song
      // leaves it as it was.
      if (r.status) r.status->store(seq.playing() ? 0xFF : 0);
      return kOk;
    case kStop:  // stopping a song that just ended is no failure
      seq.stop();
      if (r.status) r.status->store(0);
      return kOk;
    case kReset:
      seq.reset();
      // 0 counts as 65536, which gives about 18.2 ticks a second.
      r.player.setClockDivisor(0);
      if (r.status) r.status->store(0);
      return kOk;
    default:
      return kFailed;
  }
}

}  // namespace

std::string programFileText() {
  return std::string(kProgramId) +
         "\r\nStarted by a program, it stays resident for the rest of that program's run.\r\n";
}

int startProgram(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return errno == EACCES ? 5 : 2;
  std::string head(std::strlen(kProgramId), '\0');
  // A file shorter than the identifier fails the read; text after the identifier is not compared.
  if (!in.read(head.data(), static_cast<std::streamsize>(head.size())) || head != kProgramId)
    return 11;
  if (resident || !vpc::audio_open()) return 0;  // already resident, or no card to drive
  resident = std::make_unique<Resident>();
  // Comes last, because fill needs a complete Resident.
  vpc::set_stream(fill, resident.get());
  return 0;
}

const uint8_t* vectorSegment(int v) {
  return resident && v == resident->vector ? kDriverSegment.data() : kOtherSegment.data();
}

uint16_t call(int v, const Regs& regs) {
  if (!resident || v != resident->vector) return kNoDriver;
  return run(*resident, regs);
}

void unloadForTests() {
  if (!resident) return;
  // Detaches the stream first, so that fill is not left with a pointer to a destroyed Resident.
  vpc::set_stream(nullptr, nullptr);
  resident.reset();
}

uint16_t Driver::run(Function f, Regs regs) const {
  regs.bx = f;
  return call(vector_, regs);
}

uint16_t Driver::version() const {
  return run(kVersion, {});
}

bool Driver::setStatusByte(std::atomic<uint8_t>* status) const {
  Regs r;
  r.status = status;
  return run(kSetStatusByte, r) == kOk;
}

bool Driver::setInstruments(const uint8_t* table, size_t size, uint16_t count) const {
  Regs r;
  r.cx = count;
  r.data = table;
  r.dataSize = size;
  return run(kSetInstruments, r) == kOk;
}

bool Driver::setClockRate(uint16_t divisor) const {
  Regs r;
  r.ax = divisor;
  return run(kSetClockRate, r) == kOk;
}

bool Driver::transpose(int16_t halfSteps) const {
  Regs r;
  r.ax = static_cast<uint16_t>(halfSteps);
  return run(kTranspose, r) == kOk;
}

bool Driver::play(const uint8_t* song, size_t size) const {
  Regs r;
  r.data = song;
  r.dataSize = size;
  return run(kPlay, r) == kOk;
}

bool Driver::stop() const {
  return run(kStop, {}) == kOk;
}

bool Driver::reset() const {
  return run(kReset, {}) == kOk;
}

}  // namespace fmdrv
