#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// The 16-colour adapter as the programs drive it: four bit planes behind the
// sequencer map mask, the graphics controller's set/reset, rotate/function,
// read map, mode and bit-mask registers, and the four read latches.

namespace vpc::detail {

class PlanarVga {
 public:
  static constexpr uint32_t kPlaneBytes = 65536;  // the whole A000 segment per plane

  PlanarVga();
  void reset();  // registers to their mode-set values, planes cleared

  void write_sequencer(int index, uint8_t value);
  uint8_t read_sequencer(int index) const;
  void write_graphics(int index, uint8_t value);
  uint8_t read_graphics(int index) const;

  uint8_t read(uint32_t offset);
  void write(uint32_t offset, uint8_t value);
  // The same as write() for each byte in turn (offsets past the segment are
  // dropped), in one go where the registers allow.
  void write_bytes(uint32_t offset, const uint8_t* bytes, size_t count);
  uint8_t* plane(int p) { return planes_[p & 3].data(); }
  const uint8_t* plane(int p) const { return planes_[p & 3].data(); }

 private:
  std::array<uint8_t, 8> seq_{};
  std::array<uint8_t, 16> gc_{};
  std::array<uint8_t, 4> latch_{};
  std::array<std::vector<uint8_t>, 4> planes_;
  // Write mode 0, no rotate, function or set/reset on a mapped plane, full
  // bit mask: a written byte lands in each mapped plane as it is.
  bool plain_ = true;
  void update_plain();
};

}  // namespace vpc::detail
