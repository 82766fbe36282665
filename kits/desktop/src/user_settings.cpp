/*
 * Reads and writes a settings file of key=value lines while keeping the lines it does not
 * understand. parse turns each line into a Line, with an empty key for comments and other text,
 * and format writes them back in the same order. The getters look a key up and return nothing for
 * a missing or unusable value, so callers supply their own defaults. load_settings and
 * save_settings connect this to the file functions of filekit.
 */
#include "desktopkit/user_settings.h"

#include <filekit/files.h>

#include <cstdlib>

namespace desktopkit {

namespace {

constexpr std::size_t kSettingsCap = 64 * 1024;

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// A line whose key fails here is not dropped: parse keeps it as plain text.
bool plain_key(std::string_view k) {
  if (k.empty() || k.size() > 64) return false;
  for (char c : k)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
          c == '_' || c == '-' || c == '.'))
      return false;
  return true;
}

}  // namespace

std::string config_folder(const std::string& program) {
  // A relative XDG_CONFIG_HOME is to be ignored, as every desktop program does.
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && x[0] == '/')
    return std::string(x) + "/" + program;
  return filekit::home_folder() + "/.config/" + program;
}

KeyValueFile KeyValueFile::parse(std::string_view text) {
  KeyValueFile f;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    while (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    const std::string_view line = trim(raw);
    const std::size_t eq = line.find('=');
    Line l;
    if (!line.empty() && line[0] != '#' && eq != std::string_view::npos &&
        plain_key(trim(line.substr(0, eq)))) {
      l.key = std::string(trim(line.substr(0, eq)));
      // Only the first = splits the line, so path=a=b gives the value a=b. Blanks round the key
      // and value are lost, so format writes "a = 1" as a=1.
      l.text = std::string(trim(line.substr(eq + 1)));
      // A later line of the same key wins, as a reader of the file would expect.
      for (Line& old : f.lines_)
        if (old.key == l.key) old.key.clear(), old.text = l.key + "=" + old.text;
    } else {
      l.text = std::string(raw);
    }
    // After a=1 and then a=3, the first line has no key and the text a=1, so get finds 3 while
    // format still writes both lines.
    f.lines_.push_back(std::move(l));
  }
  return f;
}

std::string KeyValueFile::format() const {
  std::string out;
  for (const Line& l : lines_) out += (l.key.empty() ? l.text : l.key + "=" + l.text) + "\n";
  return out;
}

std::optional<std::string> KeyValueFile::get(const std::string& key) const {
  for (const Line& l : lines_)
    if (!l.key.empty() && l.key == key) return l.text;
  return std::nullopt;
}

std::optional<bool> KeyValueFile::get_bool(const std::string& key) const {
  const auto v = get(key);
  if (!v) return std::nullopt;
  if (*v == "yes" || *v == "on" || *v == "true" || *v == "1") return true;
  if (*v == "no" || *v == "off" || *v == "false" || *v == "0") return false;
  return std::nullopt;
}

std::optional<int> KeyValueFile::get_int(const std::string& key, int lo, int hi) const {
  const auto v = get(key);
  // At most six characters keep n at 999999 or below, so the sum below cannot overflow an int. A
  // sign is not a digit, so negative numbers are refused.
  if (!v || v->empty() || v->size() > 6) return std::nullopt;
  int n = 0;
  for (char c : *v) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (n < lo || n > hi) return std::nullopt;
  return n;
}

void KeyValueFile::set(const std::string& key, const std::string& value) {
  // A line break inside the value would split it into two lines at the next parse, so each one
  // becomes a blank.
  std::string clean = value;
  for (char& c : clean)
    if (c == '\n' || c == '\r') c = ' ';
  // As the file is read: blanks round a value are not part of it.
  clean = std::string(trim(clean));
  for (Line& l : lines_)
    if (l.key == key) {
      l.text = clean;
      return;
    }
  lines_.push_back({key, clean});
}

KeyValueFile load_settings(const std::string& path, filekit::ReadStatus* status) {
  const filekit::ReadResult r = filekit::read_regular_file(path, kSettingsCap);
  if (status != nullptr) *status = r.status;
  // Any failure gives an empty file, a missing one included, so a caller needs status to tell
  // whether saving would destroy existing lines.
  return r.ok() ? KeyValueFile::parse(r.bytes) : KeyValueFile{};
}

bool save_settings(const std::string& path, const KeyValueFile& file) {
  if (!filekit::make_parent_folders(path)) return false;
  return filekit::save_atomically(path, file.format());
}

}  // namespace desktopkit
