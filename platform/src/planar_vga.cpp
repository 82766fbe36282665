/*
 * Models four-plane video memory behind sequencer and graphics registers. A read loads one byte
 * per plane into the latches, and later writes can merge those latches with the program's byte as
 * the registers direct. Register writes recompute plain_, which lets write and write_bytes store
 * bytes directly when no such merging is needed.
 */
#include "planar_vga.h"

#include <algorithm>
#include <cstring>

namespace vpc::detail {

namespace {
enum { kSeqMapMask = 2 };
enum {
  kGcSetReset = 0,
  kGcEnableSetReset = 1,
  kGcColorCompare = 2,
  kGcRotate = 3,
  kGcReadMap = 4,
  kGcMode = 5,
  kGcColorDontCare = 7,
  kGcBitMask = 8
};

uint8_t rotate_right(uint8_t v, int n) {
  n &= 7;
  return n ? uint8_t((v >> n) | (v << (8 - n))) : v;
}
}  // namespace

PlanarVga::PlanarVga() {
  for (auto& p : planes_) p.assign(kPlaneBytes, 0);
  reset();
}

// Fills the planes at their existing size, so the constructor must allocate them first.
void PlanarVga::reset() {
  seq_.fill(0);
  gc_.fill(0);
  latch_.fill(0);
  seq_[kSeqMapMask] = 0x0F;
  gc_[kGcColorDontCare] = 0x0F;
  gc_[kGcBitMask] = 0xFF;
  for (auto& p : planes_) std::fill(p.begin(), p.end(), 0);
  update_plain();
}

// True when a write stores the byte unchanged in the mapped planes: write mode 0, no rotation or
// logic function, no set/reset on a mapped plane, full bit mask. It must be refreshed after any
// change to these registers, or writes take the wrong path.
void PlanarVga::update_plain() {
  const uint8_t map = seq_[kSeqMapMask] & 0x0F;
  plain_ = (gc_[kGcMode] & 3) == 0 && (gc_[kGcRotate] & 0x1F) == 0 &&
           (gc_[kGcEnableSetReset] & map) == 0 && gc_[kGcBitMask] == 0xFF;
}

void PlanarVga::write_sequencer(int index, uint8_t value) {
  if (index >= 0 && index < int(seq_.size())) seq_[index] = value;
  update_plain();
}
uint8_t PlanarVga::read_sequencer(int index) const {
  return index >= 0 && index < int(seq_.size()) ? seq_[index] : 0xFF;
}
void PlanarVga::write_graphics(int index, uint8_t value) {
  if (index >= 0 && index < int(gc_.size())) gc_[index] = value;
  update_plain();
}
uint8_t PlanarVga::read_graphics(int index) const {
  return index >= 0 && index < int(gc_.size()) ? gc_[index] : 0xFF;
}

uint8_t PlanarVga::read(uint32_t offset) {
  if (offset >= kPlaneBytes) return 0xFF;
  // Latches load in both read modes, since a following write may depend on them. An offset out of
  // range leaves them untouched.
  for (int p = 0; p < 4; ++p) latch_[p] = planes_[p][offset];
  if (gc_[kGcMode] & 0x08) {  // read mode 1: colour compare
    uint8_t result = 0xFF;
    for (int p = 0; p < 4; ++p) {
      // A plane whose bit is clear here is ignored; with none selected the result is 0xFF.
      // Otherwise a result bit is 1 where the pixel matches in every selected plane.
      if (!(gc_[kGcColorDontCare] & (1 << p))) continue;
      uint8_t want = (gc_[kGcColorCompare] & (1 << p)) ? 0xFF : 0x00;
      result &= uint8_t(~(latch_[p] ^ want));
    }
    return result;
  }
  return latch_[gc_[kGcReadMap] & 3];
}

void PlanarVga::write_bytes(uint32_t offset, const uint8_t* bytes, size_t count) {
  if (offset >= kPlaneBytes) return;
  // Bytes past the end of the plane are dropped, not wrapped round to the start.
  count = std::min<size_t>(count, kPlaneBytes - offset);
  if (!plain_) {
    for (size_t i = 0; i < count; ++i) write(offset + uint32_t(i), bytes[i]);
    return;
  }
  const uint8_t map = seq_[kSeqMapMask];
  for (int p = 0; p < 4; ++p)
    if (map & (1 << p)) std::memcpy(planes_[p].data() + offset, bytes, count);
}

void PlanarVga::write(uint32_t offset, uint8_t value) {
  if (offset >= kPlaneBytes) return;
  if (plain_) {
    const uint8_t map = seq_[kSeqMapMask];
    // Four planes at once: the planes are separate arrays, so a byte each.
    if (map & 1) planes_[0][offset] = value;
    if (map & 2) planes_[1][offset] = value;
    if (map & 4) planes_[2][offset] = value;
    if (map & 8) planes_[3][offset] = value;
    return;
  }
  const int write_mode = gc_[kGcMode] & 3;
  const int function = (gc_[kGcRotate] >> 3) & 3;
  const uint8_t rotated = rotate_right(value, gc_[kGcRotate] & 7);
  uint8_t mask = gc_[kGcBitMask];
  const uint8_t map = seq_[kSeqMapMask];
  for (int p = 0; p < 4; ++p) {
    if (!(map & (1 << p))) continue;
    const uint8_t set_reset = (gc_[kGcSetReset] & (1 << p)) ? 0xFF : 0x00;
    uint8_t v;
    uint8_t m = mask;
    switch (write_mode) {
      case 1:
        // Copies the latches whole, skipping the logic function and bit mask; the value written
        // does not matter.
        planes_[p][offset] = latch_[p];
        continue;
      case 2:
        v = (value & (1 << p)) ? 0xFF : 0x00;
        break;
      case 3:
        v = set_reset;
        // Here the rotated byte narrows the bit mask, and the colour comes from set/reset, whether
        // or not it is enabled.
        m = uint8_t(mask & rotated);
        break;
      default:
        v = (gc_[kGcEnableSetReset] & (1 << p)) ? set_reset : rotated;
        break;
    }
    switch (function) {
      case 1:
        v &= latch_[p];
        break;
      case 2:
        v |= latch_[p];
        break;
      case 3:
        v ^= latch_[p];
        break;
      default:
        break;
    }
    // Bits outside the mask come from the latch, not from current memory: v 0xFF, m 0x0F and latch
    // 0xA0 store 0xAF. To preserve a byte's other pixels, the program reads that offset first.
    planes_[p][offset] = uint8_t((v & m) | (latch_[p] & ~m));
  }
}

}  // namespace vpc::detail
