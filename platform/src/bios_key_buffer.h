#pragma once
#include <array>

#include "vpc/keyboard.h"

namespace vpc::detail {

// The BIOS type-ahead buffer: a ring of 16 slots that holds 15 keystrokes,
// since one slot always stays free to tell full from empty.
class BiosKeyBuffer {
 public:
  static constexpr int kCapacity = 15;
  bool push(Keystroke k) {
    int next = (tail_ + 1) % 16;
    if (next == head_) return false;  // full: the keystroke is lost, as on the PC
    slots_[tail_] = k;
    tail_ = next;
    return true;
  }
  bool empty() const { return head_ == tail_; }
  int size() const { return (tail_ - head_ + 16) % 16; }
  bool peek(Keystroke* k) const {
    if (empty()) return false;
    *k = slots_[head_];
    return true;
  }
  bool pop(Keystroke* k) {
    if (!peek(k)) return false;
    head_ = (head_ + 1) % 16;
    return true;
  }
  void clear() { head_ = tail_ = 0; }

 private:
  std::array<Keystroke, 16> slots_{};
  int head_ = 0, tail_ = 0;
};

}  // namespace vpc::detail
