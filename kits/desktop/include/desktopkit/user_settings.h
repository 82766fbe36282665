#pragma once
#include <filekit/files.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A program's own settings that last: key=value lines in
// $XDG_CONFIG_HOME/<program>/settings.ini (default ~/.config/<program>/).
// Blank lines and lines starting with "#" are comments; a line that is not
// key=value is ignored, and kept as it was when the file is written again.

namespace desktopkit {

// $XDG_CONFIG_HOME/<program> (an absolute XDG_CONFIG_HOME only), else ~/.config/<program>.
std::string config_folder(const std::string& program);

class KeyValueFile {
 public:
  static KeyValueFile parse(std::string_view text);
  std::string format() const;

  std::optional<std::string> get(const std::string& key) const;
  // "yes"/"no" (also on/off, true/false, 1/0); nothing for anything else.
  std::optional<bool> get_bool(const std::string& key) const;
  // A whole number within lo..hi; nothing for anything else.
  std::optional<int> get_int(const std::string& key, int lo, int hi) const;
  void set(const std::string& key, const std::string& value);
  void set_bool(const std::string& key, bool value) { set(key, value ? "yes" : "no"); }

 private:
  struct Line {
    std::string key;   // empty for a comment or a damaged line
    std::string text;  // the value, or the whole line when key is empty
  };
  std::vector<Line> lines_;
};

// Reads the file (at most 64 KB, a regular file only); a missing, unreadable
// or damaged file gives what could be read, never an error. `status`, when
// given, says how the read went (missing and ok are the files a save may write).
KeyValueFile load_settings(const std::string& path, filekit::ReadStatus* status = nullptr);
// Writes it atomically, making the folder (0700) when needed; false when it failed.
bool save_settings(const std::string& path, const KeyValueFile& file);

}  // namespace desktopkit
