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
  // Only a regular file (made when missing) takes a capture; else false and why.
  bool open(const std::string& path, int rate, std::string* why);
  void append(const int16_t* samples, size_t frames);
  // False when any part of the capture could not be written.
  bool finish();
  bool is_open() const { return f_ != nullptr; }

 private:
  FILE* f_ = nullptr;
  bool failed_ = false;
  uint32_t data_bytes_ = 0;
  int rate_ = 0;
  void write_header();
};

}  // namespace vpc::detail
