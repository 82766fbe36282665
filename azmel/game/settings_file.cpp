/*
 * Converts the game's settings to and from a small text file and finds, loads and saves that file.
 * Loading replaces the global settings as a whole with what parseSettings makes of the bytes,
 * while saving formats a trimmed copy. Meaning depends on line order alone, so parseSettings and
 * formatSettings have to change together.
 */
#include "settings_file.h"

#include <filekit/files.h>

#include <vector>

#include "game_state.h"
#include "user_settings.h"

namespace azmel {

namespace {

// The views point into text, so they are valid only as long as its bytes are. A last line without
// a line end is kept, and a final line end adds no empty line.
std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// A whole line holding one integer (blanks around it allowed).
bool readInteger(std::string_view line, long* value) {
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  bool negative = false;
  if (!line.empty() && (line.front() == '+' || line.front() == '-')) {
    negative = line.front() == '-';
    line.remove_prefix(1);
  }
  // Nine digits at most keep v within 999,999,999, which fits even a 32-bit long.
  if (line.empty() || line.size() > 9) return false;
  long v = 0;
  for (char c : line) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  *value = negative ? -v : v;
  return true;
}

// A name must stay on its own line of the file.
std::string oneLine(const std::string& name) {
  // Each CR or LF becomes one space, so the length stays the same.
  std::string text = name;
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return text;
}

}  // namespace

Settings parseSettings(std::string_view text) {
  Settings s;
  const std::vector<std::string_view> lines = splitLines(text);
  long count = 0;
  if (lines.size() > 0 && readInteger(lines[0], &count) && count >= 0 && count <= kMaxPlayers) {
    s.playerCount = static_cast<int>(count);
  }
  // Only a lower-case y means on. An empty line means off, whereas a missing line keeps the
  // default.
  if (lines.size() > 1) s.soundEffectsOn = !lines[1].empty() && lines[1][0] == 'y';
  if (lines.size() > 2) s.trueFalseMode = !lines[2].empty() && lines[2][0] == 'y';
  for (int p = 1; p <= kMaxPlayers; ++p) {
    // Player 1's name is lines[3], after the count and the two switches; a short file leaves the
    // remaining names at their defaults.
    if (lines.size() > static_cast<std::size_t>(2 + p)) {
      s.playerNames[p] = std::string(lines[2 + p].substr(0, kPlayerNameCapacity));
    }
  }
  return s;
}

std::string formatSettings(const Settings& s) {
  std::string text = std::to_string(s.playerCount) + "\r\n";
  text += s.soundEffectsOn ? "y\r\n" : "n\r\n";
  text += s.trueFalseMode ? "y\r\n" : "n\r\n";
  for (int p = 1; p <= kMaxPlayers; ++p) text += oneLine(s.playerNames[p]) + "\r\n";
  return text;
}

std::string userSettingsPath() {
  return userConfigFolder() + "/" + kSettingsFileName;
}

void loadSettings() {
  // The user's own file; until there is one, the disk folder's is the default. A
  // file that cannot be read (a folder, a FIFO, far too big) leaves the defaults.
  filekit::ReadResult file = filekit::read_regular_file(userSettingsPath(), kSettingsFileCap);
  if (file.status == filekit::ReadStatus::missing)
    file = filekit::read_regular_file(kSettingsFileName, kSettingsFileCap);
  settings = file.ok() ? parseSettings(file.bytes) : Settings{};
}

bool saveSettings() {
  // Works on a copy, so cutting the names for the file does not change those in the running game.
  Settings s = settings;
  for (int p = 1; p <= kMaxPlayers; ++p)
    s.playerNames[p] = s.playerNames[p].substr(0, kPlayerNameCapacity);
  const std::string path = userSettingsPath();
  // The folder has to exist before a file can be written into it.
  if (!filekit::make_parent_folders(path)) return false;
  filekit::remove_stale_temporaries(path, 60);
  return filekit::save_atomically(path, formatSettings(s));
}

}  // namespace azmel
