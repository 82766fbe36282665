#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace vpc::detail {

// A 16-bit mono WAV file written as audio is produced; the header's sizes
// are filled in by finish().
class WavCapture {
 public:
  ~WavCapture() { finish(); }
  bool open(const std::string& path, int rate);
  void append(const int16_t* samples, size_t frames);
  void finish();
  bool is_open() const { return f_ != nullptr; }

 private:
  FILE* f_ = nullptr;
  uint32_t data_bytes_ = 0;
  int rate_ = 0;
  void write_header();
};

}  // namespace vpc::detail
