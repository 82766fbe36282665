#pragma once
// An OPL that records the register writes made to it.
#include <adplug/opl.h>

#include <utility>
#include <vector>

class OplLog : public Copl {
 public:
  void write(int reg, int val) override { writes.emplace_back(reg, val); }
  void init() override { writes.clear(); }
  // The value last written to reg, or -1.
  int last(int reg) const {
    for (auto it = writes.rbegin(); it != writes.rend(); ++it)
      if (it->first == reg) return it->second;
    return -1;
  }
  std::vector<std::pair<int, int>> writes;
};
