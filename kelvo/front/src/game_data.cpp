/*
 * Reads game.dat into the level list: a count, then six file names a level, split at white space.
 * parseLevelList builds the list aside and stores it once the parse has succeeded, loadLevelList
 * turns a failure into a fatal exit, and makeLevelCurrent copies one level's names to where
 * levelFileName serves them. Load first, then select a level, then ask for names.
 */
#include "front/game_data.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "engine/data_files.h"
#include "front/startup.h"

namespace kelvo {

LevelList levels;

namespace {

// A white-space separated word; false at the end of the text.
bool nextWord(const char* text, size_t size, size_t* pos, const char** word, size_t* length) {
  while (*pos < size && std::isspace(static_cast<unsigned char>(text[*pos]))) ++*pos;
  if (*pos >= size) return false;
  *word = text + *pos;
  while (*pos < size && !std::isspace(static_cast<unsigned char>(text[*pos])) && text[*pos] != 0) {
    ++*pos;
  }
  *length = static_cast<size_t>(text + *pos - *word);
  if (*length == 0) return false;  // a NUL byte: not text
  return true;
}

bool parseCount(const char* word, size_t length, long* value) {
  // Nine characters at most, sign included, so the value stays within 999999999 and cannot
  // overflow a 32-bit long.
  if (length == 0 || length > 9) return false;
  size_t i = 0;
  bool negative = false;
  if (word[0] == '+' || word[0] == '-') {
    negative = word[0] == '-';
    i = 1;
  }
  if (i == length) return false;
  long v = 0;
  for (; i < length; ++i) {
    if (word[i] < '0' || word[i] > '9') return false;
    v = v * 10 + (word[i] - '0');
  }
  *value = negative ? -v : v;
  return true;
}

}  // namespace

const char* parseLevelList(const char* text, size_t size) {
  size_t pos = 0;
  const char* word;
  size_t length;
  long count;
  if (!nextWord(text, size, &pos, &word, &length) || !parseCount(word, length, &count)) {
    return "Game.dat: no level count";
  }
  if (count < 1 || count > kMaxLevels) return "Game.dat: level count not 1 to 6";
  char table[kMaxLevels][kNamesPerLevel][kNameSize] = {};
  for (long level = 0; level < count; ++level) {
    for (int n = 0; n < kNamesPerLevel; ++n) {
      if (!nextWord(text, size, &pos, &word, &length)) return "Game.dat: a level lacks names";
      // A name of 12 fills bytes 0 to 11; the zeroed table supplies the terminator at 12.
      if (length > kNameSize - 1) return "Game.dat: a name over 12 characters";
      std::memcpy(table[level][n], word, length);
    }
  }
  levels.levelCount = static_cast<int16_t>(count);
  // Copies the unused rows too, so names of an earlier, longer list are cleared.
  std::memcpy(levels.levelTable, table, sizeof table);
  return nullptr;
}

void loadLevelList() {
  // game.dat is a short text; anything far larger is not one.
  constexpr size_t kMaxText = 1 << 16;
  // The extra byte, 65537 in all, lets an oversized text be told from one of exactly 65536.
  const DataFile file = readDataFile("game.dat", kMaxText + 1);
  if (file.status != DataRead::ok) fatalExit("Bad or missing file: Game.dat.");
  if (file.bytes.size() > kMaxText) fatalExit("Game.dat: too large");
  const char* error = parseLevelList(file.bytes.data(), file.bytes.size());
  if (error != nullptr) fatalExit(error);
}

void makeLevelCurrent(int level) {
  // Out of range keeps the names of the level chosen before.
  if (level < 0 || level >= kMaxLevels) return;
  std::memcpy(levels.currentNames, levels.levelTable[level], sizeof levels.currentNames);
}

const char* levelFileName(LevelName name) {
  if (name < kNameMap || name > kNameSpriteList) return "";
  return levels.currentNames[name];
}

}  // namespace kelvo
