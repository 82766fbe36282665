#include "front/high_scores.h"

#include <filekit/files.h>
#include <gfxkit/gfx.h>
#include <unistd.h>
#include <vpc/keyboard.h>
#include <vpc/lifecycle.h>
#include <vpc/pad.h>
#include <vpc/recording.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/data_files.h"
#include "front/startup.h"
#include "front/text.h"

namespace kelvo {

ScoreBoard scoreBoard;

namespace {

const HighScore kDefaultTable[kHighScoreCount] = {
    {"Orla Brenholt", 16000},
    {"Tibor", 15000},
    {"Quentin Marsh", 10000},
    {"Hugo Pelling", 9000},
    {"Dana Corwick", 8000},
    {"Ivy", 6000},
    {"Rex", 5000},
    {"Nell", 3000},
    {"Otto", 2000},
    {"Pippa", 1000},
};

// Far more than ten lines of 80 characters: a larger file is not a score file.
constexpr size_t kMaxFileBytes = 64 * 1024;

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Exactly 20 characters of name, padding included, then blanks and a decimal
// number that fits the score; anything after the number is ignored.
bool parseLine(const char* line, size_t length, HighScore& entry) {
  if (length > static_cast<size_t>(kHighScoreLineLength)) length = kHighScoreLineLength;
  if (length < static_cast<size_t>(kHighScoreNameLength)) return false;
  std::memcpy(entry.name, line, kHighScoreNameLength);
  entry.name[kHighScoreNameLength] = '\0';
  size_t i = kHighScoreNameLength;
  while (i < length && isBlank(line[i])) ++i;
  bool negative = false;
  if (i < length && (line[i] == '-' || line[i] == '+')) negative = line[i++] == '-';
  if (i >= length || line[i] < '0' || line[i] > '9') return false;
  int64_t value = 0;
  for (; i < length && line[i] >= '0' && line[i] <= '9'; ++i) {
    value = value * 10 + (line[i] - '0');
    if (value > int64_t{INT32_MAX} + 1) return false;
  }
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) return false;
  entry.score = static_cast<int32_t>(value);
  return true;
}

void drawPageFooter() {
  gfx_set_colour(255);
  drawText("PRESS SPACE TO EXIT", screenX(40), screenY(180));
}

}  // namespace

void setDefaultHighScores() {
  std::memcpy(scoreBoard.highScores, kDefaultTable, sizeof scoreBoard.highScores);
}

bool parseHighScores(const char* text, size_t size, HighScore table[kHighScoreCount]) {
  HighScore read[kHighScoreCount] = {};
  int good = 0;
  size_t at = 0;
  for (int line = 0; line < kHighScoreCount && at < size; ++line) {
    const void* newline = std::memchr(text + at, '\n', size - at);
    const size_t end = newline != nullptr ? static_cast<const char*>(newline) - text : size;
    if (parseLine(text + at, end - at, read[good])) ++good;
    at = end + 1;
  }
  // Nothing of a table in it: the defaults, as for no file.
  if (good == 0) {
    std::memcpy(table, kDefaultTable, sizeof read);
    return false;
  }
  // A damaged line costs its own entry only; the places left are empty.
  for (int i = good; i < kHighScoreCount; ++i) read[i] = HighScore{};
  std::memcpy(table, read, sizeof read);
  return good == kHighScoreCount;
}

std::string formatHighScores(const HighScore table[kHighScoreCount]) {
  std::string text;
  char line[64];
  for (int i = 0; i < kHighScoreCount; ++i) {
    std::snprintf(line, sizeof line, "%-20.20s %d\n", table[i].name,
                  static_cast<int>(table[i].score));
    text += line;
  }
  return text;
}

std::string highScoreFilePath() {
  const char* file = std::getenv("KELVO_SCORE_FILE");
  if (file != nullptr && file[0] != '\0') return file;
  // Relative data homes are to be ignored, as for every program of the desktop.
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && data[0] == '/') return std::string(data) + "/kelvo/ZUBSCORE.DAT";
  const std::string home = filekit::home_folder();
  if (home.empty()) return "";
  return home + "/.local/share/kelvo/ZUBSCORE.DAT";
}

namespace {

// Said where a table could not be kept; the file named is left alone.
void notKept(const std::string& path, const char* why) {
  std::fprintf(stderr, "High scores are not kept: %s %s\n", path.c_str(), why);
}

bool sameEntry(const HighScore& a, const HighScore& b) {
  return a.score == b.score && std::strcmp(a.name, b.name) == 0;
}

// Moves the lower entries down and puts score in with an empty name.
int insertInto(HighScore table[kHighScoreCount], int32_t score) {
  if (score <= table[kHighScoreCount - 1].score) return -1;
  int place = kHighScoreCount - 1;
  // Equal scores stop the walk, so older entries stay above the new one.
  while (place > 0 && table[place - 1].score < score) {
    table[place] = table[place - 1];
    --place;
  }
  table[place].name[0] = '\0';
  table[place].score = score;
  return place;
}

// Keeps a damaged file beside itself as NAME.bad, all of it, before a save
// replaces it: a second name for it where the file system has them, else a
// copy of what was read.
bool keepDamagedFile(const std::string& path) {
  const std::optional<std::string> real = filekit::path_to_save(path);
  if (!real) return false;
  const std::string bad = *real + ".bad";
  unlink(bad.c_str());
  if (link(real->c_str(), bad.c_str()) == 0) return true;
  const DataFile file = readDataFile(real->c_str(), kMaxFileBytes);
  return file.status == DataRead::ok && filekit::save_atomically(bad, file.bytes);
}

}  // namespace

void loadHighScores() {
  scoreBoard.highScoresLoaded = true;
  scoreBoard.keep = false;
  scoreBoard.fromFile = false;
  scoreBoard.cleared = false;
  setDefaultHighScores();
  const std::string path = highScoreFilePath();
  if (!path.empty()) {
    const DataFile file = readDataFile(path.c_str(), kMaxFileBytes);
    switch (file.status) {
      case DataRead::missing:
        scoreBoard.keep = true;
        break;
      case DataRead::ok:
        scoreBoard.keep = true;
        scoreBoard.fromFile = true;
        parseHighScores(file.bytes.data(), file.bytes.size(), scoreBoard.highScores);
        break;
      case DataRead::notAFile:
        notKept(path, "is not a regular file");
        break;
      case DataRead::unreadable:
        notKept(path, "cannot be read");
        break;
    }
    if (scoreBoard.keep && !filekit::path_to_save(path)) {
      scoreBoard.keep = false;
      notKept(path, "is reached through another user's link in a shared folder");
    }
  }
  std::memcpy(scoreBoard.asLoaded, scoreBoard.highScores, sizeof scoreBoard.asLoaded);
}

namespace {

// The entries of the session: those of its table that the file did not give it.
std::vector<HighScore> newEntries() {
  std::vector<HighScore> added;
  bool fromFile[kHighScoreCount] = {};
  for (const HighScore& e : scoreBoard.highScores) {
    bool old = false;
    for (int i = 0; i < kHighScoreCount && !old; ++i) {
      old = !fromFile[i] && sameEntry(e, scoreBoard.asLoaded[i]);
      fromFile[i] = fromFile[i] || old;
    }
    if (!old) added.push_back(e);
  }
  return added;
}

}  // namespace

void saveHighScores() {
  // A replay plays the recorded game through its name entry but enters nothing.
  if (!scoreBoard.keep || vpc::replaying()) return;
  const std::vector<HighScore> added = newEntries();
  // Nothing of this session's to add: the file, if there is one, is not touched.
  if (added.empty() && !scoreBoard.cleared && scoreBoard.fromFile) return;
  const std::string path = highScoreFilePath();
  if (path.empty() || !filekit::make_parent_folders(path)) return;
  // Another kelvo may have saved since this one read the file: the table is
  // taken as the file has it now, and no other save runs until this one ends.
  const filekit::SaveLock lock(path);
  HighScore onDisk[kHighScoreCount];
  bool there = false, damaged = false;
  const DataFile file = readDataFile(path.c_str(), kMaxFileBytes);
  if (file.status == DataRead::ok) {
    there = true;
    damaged = !parseHighScores(file.bytes.data(), file.bytes.size(), onDisk);
  } else if (file.status == DataRead::missing) {
    std::memcpy(onDisk, kDefaultTable, sizeof onDisk);
  } else {
    return;  // no longer a file the game may replace
  }
  HighScore merged[kHighScoreCount];
  std::memcpy(merged, onDisk, sizeof merged);
  if (scoreBoard.cleared) {
    for (HighScore& e : merged) e = HighScore{};
  }
  for (const HighScore& e : added) {
    const int place = insertInto(merged, e.score);
    if (place >= 0) std::memcpy(merged[place].name, e.name, sizeof e.name);
  }
  // An unchanged table is never written back: a file the game could only
  // partly read keeps what the game did not understand.
  const std::string text = formatHighScores(merged);
  if (!there || text != formatHighScores(onDisk)) {
    // Left by a save that was killed mid-way; a minute is far longer than a save takes.
    filekit::remove_stale_temporaries(path, 60);
    if (damaged && !keepDamagedFile(path)) return;
    if (!filekit::save_atomically(path, text)) return;
  }
  std::memcpy(scoreBoard.highScores, merged, sizeof merged);
  std::memcpy(scoreBoard.asLoaded, merged, sizeof merged);
  scoreBoard.fromFile = true;
  scoreBoard.cleared = false;
}

void showHighScores() {
  clearScreen();
  gfx_set_colour(255);
  drawText("*** High Scores ***", screenX(90), screenY(10));
  char line[64];
  for (int i = 0; i < kHighScoreCount; ++i) {
    std::snprintf(line, sizeof line, "%2d. %-20.20s  %5d", i + 1, scoreBoard.highScores[i].name,
                  scoreBoard.highScores[i].score);
    drawText(line, screenX(41), screenY(20 + 15 * i));
  }
  drawText("Press R to reset hiscores", screenX(41), screenY(190));
}

void clearHighScores() {
  for (HighScore& e : scoreBoard.highScores) {
    e.name[0] = '\0';
    e.score = 0;
  }
  scoreBoard.cleared = true;
}

int insertHighScore(int32_t newScore) {
  return insertInto(scoreBoard.highScores, newScore);
}

void enterHighScore(int32_t newScore) {
  flushKeys();
  const int place = insertHighScore(newScore);
  if (place < 0) return;
  showHighScores();
  vpc::set_pad_text_entry(true);
  gfx_set_colour(255);
  char* name = scoreBoard.highScores[place].name;
  size_t length = 0;
  const int row = place + 1;
  int column = 11;
  for (;;) {
    const int x = screenX(6 * column);
    const int y = screenY(15 * row + 5);
    drawText("-", x, y + 5);
    uint8_t ascii = 0, extended = 0;
    kbd_wait_key(&ascii, &extended);
    if (ascii == 13) break;
    // Only what the font has glyphs for (and the blank): a code-page letter
    // such as an accented one would be stored and shown as a gap.
    if (ascii >= 32 && ascii <= 126 && length < static_cast<size_t>(kHighScoreNameLength)) {
      const bool shown = (ascii >= 'A' && ascii <= 'Z') || (ascii >= 'a' && ascii <= 'z') ||
                         (ascii >= '0' && ascii <= '9');
      if (shown) {
        const char glyph[2] = {static_cast<char>(ascii), '\0'};
        drawText(glyph, x, y);
      }
      name[length++] = static_cast<char>(ascii);
      name[length] = '\0';
      ++column;
    } else if (ascii == 8 && length > 0) {
      gfx_set_colour(0);
      gfx_fill_rect(x - 7, x - 1, y - 4, y + 2);
      gfx_fill_rect(x - 6, x + 3, y - 1, y + 5);
      gfx_set_colour(255);
      name[--length] = '\0';
      --column;
    }
  }
  vpc::set_pad_text_entry(false);
  gfx_set_colour(255);
}

void highScorePage() {
  showHighScores();
  drawPageFooter();
  while (!kbd_is_down(vpc::kScanSpace)) {
    if (kbd_letter_is_down('r')) {
      wait_ticks(10);
      clearHighScores();
      showHighScores();
      drawPageFooter();
    }
    // A still page sleeps between polls instead of burning a core.
    vpc::idle_until_input();
  }
}

}  // namespace kelvo
