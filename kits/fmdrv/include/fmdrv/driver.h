#pragma once
// The resident FM music driver. A program starts it from its program file;
// it then claims a software interrupt (0x80..0xBF) whose segment carries the
// signature "FMDRV" at offset 0x103 and answers calls there: BX holds the
// function, AX/CX and an address the parameters, AX the result. It stays
// resident until the process ends and plays into the platform's audio stream.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace fmdrv {

// What the driver program file holds: its first line names this driver.
inline constexpr const char* kProgramId = "FMDRV resident CMF music driver 1.0";
// The whole text of a driver program file.
std::string programFileText();

inline constexpr int kFirstVector = 0x80;
inline constexpr int kLastVector = 0xBF;
inline constexpr size_t kSignatureOffset = 0x103;
inline constexpr size_t kSegmentBytes = 0x110;

enum Function : uint16_t {
  kVersion = 0,
  kSetStatusByte = 1,
  kSetInstruments = 2,
  kSetSystemClock = 3,
  kSetClockRate = 4,
  kTranspose = 5,
  kPlay = 6,
  kStop = 7,
  kReset = 8,
};

struct Regs {
  uint16_t ax = 0, bx = 0, cx = 0;
  // DX:AX of functions 2 and 6: the block and how many bytes follow it.
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  // DX:AX of function 1: the status byte, or nullptr to withdraw it.
  std::atomic<uint8_t>* status = nullptr;
};

// Runs the driver program at path: 0 when it ran (it then is resident when
// an audio device exists), else a DOS error number (2 not found, 5 access
// denied, 11 not this driver's program).
int startProgram(const std::string& path);

// The first kSegmentBytes bytes of the segment vector v points to.
const uint8_t* vectorSegment(int v);

// Raises interrupt v with the registers; returns AX. A vector the driver does
// not own answers 0xFFFF and does nothing.
uint16_t call(int v, const Regs& regs);

// Forgets the resident driver (tests only: a process keeps it otherwise).
void unloadForTests();

// The numbered functions as typed calls on the vector a program found the
// driver at. A call the driver refuses, or a vector it does not own, is false.
class Driver {
 public:
  explicit Driver(int vector) : vector_(vector) {}
  int vector() const { return vector_; }

  // The driver's version as major * 256 + minor; 0xFFFF without a driver.
  uint16_t version() const;
  // The byte the driver keeps at 0xFF while a song plays; nullptr withdraws it.
  bool setStatusByte(std::atomic<uint8_t>* status) const;
  bool setInstruments(const uint8_t* table, size_t size, uint16_t count) const;
  // Song ticks a second = kTimerClock / divisor (fm_player.h); 0 counts as 65536.
  bool setClockRate(uint16_t divisor) const;
  bool transpose(int16_t halfSteps) const;
  bool play(const uint8_t* song, size_t size) const;
  bool stop() const;
  bool reset() const;

 private:
  uint16_t run(Function f, Regs regs) const;
  int vector_;
};

}  // namespace fmdrv
