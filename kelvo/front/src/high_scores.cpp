#include "front/high_scores.h"

#include <filekit/files.h>
#include <gfxkit/gfx.h>
#include <pwd.h>
#include <unistd.h>
#include <vpc/keyboard.h>
#include <vpc/lifecycle.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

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
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') {
    const passwd* pw = getpwuid(getuid());
    home = pw != nullptr ? pw->pw_dir : nullptr;
  }
  if (home == nullptr || home[0] == '\0') return "";
  return std::string(home) + "/.local/share/kelvo/ZUBSCORE.DAT";
}

void loadHighScores() {
  scoreBoard.highScoresLoaded = true;
  scoreBoard.keep = false;
  scoreBoard.fromFile = false;
  scoreBoard.damaged = false;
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
        scoreBoard.damaged =
            !parseHighScores(file.bytes.data(), file.bytes.size(), scoreBoard.highScores);
        break;
      case DataRead::notAFile:
        std::fprintf(stderr, "High scores are not kept: %s is not a regular file\n", path.c_str());
        break;
      case DataRead::unreadable:
        std::fprintf(stderr, "High scores are not kept: %s cannot be read\n", path.c_str());
        break;
    }
  }
  std::memcpy(scoreBoard.asLoaded, scoreBoard.highScores, sizeof scoreBoard.asLoaded);
}

namespace {

// Keeps a damaged file beside itself as NAME.bad, all of it, before a save
// replaces it: a second name for it where the file system has them, else a
// copy of what was read.
bool keepDamagedFile(const std::string& path) {
  std::string real = path;
  if (char* resolved = realpath(path.c_str(), nullptr)) {
    real = resolved;
    std::free(resolved);
  }
  const std::string bad = real + ".bad";
  unlink(bad.c_str());
  if (link(real.c_str(), bad.c_str()) == 0) return true;
  const DataFile file = readDataFile(real.c_str(), kMaxFileBytes);
  return file.status == DataRead::ok && filekit::save_atomically(bad, file.bytes);
}

}  // namespace

void saveHighScores() {
  if (!scoreBoard.keep) return;
  // An unchanged table is never written back: a file the game could only
  // partly read keeps what the game did not understand.
  const std::string text = formatHighScores(scoreBoard.highScores);
  if (scoreBoard.fromFile && text == formatHighScores(scoreBoard.asLoaded)) return;
  const std::string path = highScoreFilePath();
  if (path.empty() || !filekit::make_parent_folders(path)) return;
  // Left by a save that was killed mid-way; a minute is far longer than a save takes.
  filekit::remove_stale_temporaries(path, 60);
  if (scoreBoard.damaged && !keepDamagedFile(path)) return;
  if (filekit::save_atomically(path, text)) {
    std::memcpy(scoreBoard.asLoaded, scoreBoard.highScores, sizeof scoreBoard.asLoaded);
    scoreBoard.fromFile = true;
    scoreBoard.damaged = false;
  }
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
}

int insertHighScore(int32_t newScore) {
  if (newScore <= scoreBoard.highScores[kHighScoreCount - 1].score) return -1;
  int place = kHighScoreCount - 1;
  // Equal scores stop the walk, so older entries stay above the new one.
  while (place > 0 && scoreBoard.highScores[place - 1].score < newScore) {
    scoreBoard.highScores[place] = scoreBoard.highScores[place - 1];
    --place;
  }
  scoreBoard.highScores[place].name[0] = '\0';
  scoreBoard.highScores[place].score = newScore;
  return place;
}

void enterHighScore(int32_t newScore) {
  flushKeys();
  const int place = insertHighScore(newScore);
  if (place < 0) return;
  showHighScores();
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
    if (ascii >= 32 && length < static_cast<size_t>(kHighScoreNameLength)) {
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
    vpc::idle(10);
  }
}

}  // namespace kelvo
