#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "front/high_scores.h"

using namespace kelvo;

// Whatever a file holds, what is written back must read back to the same text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  HighScore table[kHighScoreCount];
  parseHighScores(reinterpret_cast<const char*>(data), size, table);
  const std::string written = formatHighScores(table);
  HighScore again[kHighScoreCount];
  if (!parseHighScores(written.data(), written.size(), again)) std::abort();
  if (formatHighScores(again) != written) std::abort();
  return 0;
}
