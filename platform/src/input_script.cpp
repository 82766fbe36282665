#include "input_script.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace vpc::detail {

namespace {

std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool parse_int(const std::string& s, int lo, int hi, int* out) {
  if (s.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  if (*end != '\0' || v < lo || v > hi) return false;
  *out = int(v);
  return true;
}

bool parse_time(const std::string& s, uint64_t* us) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.') return false;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (*end != '\0' || !(v >= 0) || v > 1e7) return false;
  *us = uint64_t(std::llround(v * 1e6));
  return true;
}

// Splits into words; a double-quoted word keeps its spaces.
bool split(const std::string& line, std::vector<std::string>* words, std::string* err) {
  size_t i = 0;
  while (i < line.size()) {
    if (std::isspace(static_cast<unsigned char>(line[i]))) {
      ++i;
      continue;
    }
    if (line[i] == '#') break;
    if (line[i] == '"') {
      size_t close = line.find('"', i + 1);
      if (close == std::string::npos) {
        *err = "missing closing quote";
        return false;
      }
      words->push_back(line.substr(i, close - i + 1));
      i = close + 1;
      continue;
    }
    size_t j = i;
    while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j]))) ++j;
    words->push_back(line.substr(i, j - i));
    i = j;
  }
  return true;
}

bool safe_shot_name(const std::string& n) {
  if (n.empty() || n.size() > 200 || n[0] == '.') return false;
  for (char c : n)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-'))
      return false;
  return true;
}

}  // namespace

bool parse_script(const std::string& text, std::vector<ScriptEvent>* events, ScriptError* error) {
  std::istringstream in(text);
  std::string raw;
  int line_no = 0;
  std::vector<ScriptEvent> out;
  auto fail = [&](const std::string& msg) {
    error->line = line_no;
    error->message = msg;
    return false;
  };
  while (std::getline(in, raw)) {
    ++line_no;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::vector<std::string> w;
    std::string err;
    if (!split(raw, &w, &err)) return fail(err);
    if (w.empty()) continue;
    ScriptEvent e;
    e.line = line_no;
    if (lower(w[0]) != "at" || w.size() < 3) return fail("expected: at SECONDS EVENT ...");
    if (!parse_time(w[1], &e.at_us)) return fail("bad time \"" + w[1] + "\"");
    const std::string verb = lower(w[2]);
    const size_t n = w.size() - 3;  // arguments after the verb
    auto arg = [&](size_t i) { return w[3 + i]; };
    auto push = [&](ScriptEvent ev) { out.push_back(std::move(ev)); };

    int button = -1;
    if ((verb == "down" || verb == "up") && n == 2 && lower(arg(0)) == "mouse") {
      // "down left" would be the Left key: mouse buttons are "down mouse left".
      if (lower(arg(1)) == "left") button = 0;
      if (lower(arg(1)) == "right") button = 1;
      if (button < 0) return fail("mouse button must be left or right");
      e.kind = verb == "down" ? ScriptEvent::MouseDown : ScriptEvent::MouseUp;
      e.a = button;
      push(e);
    } else if (verb == "click") {
      if (n == 1 && lower(arg(0)) == "left") button = 0;
      if (n == 1 && lower(arg(0)) == "right") button = 1;
      if (button < 0) return fail("click takes left or right");
      e.kind = ScriptEvent::MouseDown;
      e.a = button;
      push(e);
      e.kind = ScriptEvent::MouseUp;
      e.at_us += kPressHoldUs;
      push(e);
    } else if (verb == "down" || verb == "up" || verb == "press") {
      if (n != 1) return fail(verb + " takes one key name");
      e.key = find_key(arg(0));
      if (!e.key) return fail("unknown key \"" + arg(0) + "\"");
      e.kind = verb == "up" ? ScriptEvent::KeyUp : ScriptEvent::KeyDown;
      push(e);
      if (verb == "press") {
        e.kind = ScriptEvent::KeyUp;
        e.at_us += kPressHoldUs;
        push(e);
      }
    } else if (verb == "type") {
      if (n != 1 || arg(0).size() < 2 || arg(0).front() != '"')
        return fail("type takes one quoted text");
      const std::string s = arg(0).substr(1, arg(0).size() - 2);
      uint64_t t = e.at_us;
      const KeyDef* shift = find_key("Shift");
      for (char c : s) {
        bool need_shift = false;
        const KeyDef* k = key_for_char(c, &need_shift);
        if (!k) return fail(std::string("cannot type \"") + c + "\"");
        ScriptEvent d = e;
        d.at_us = t;
        if (need_shift) {
          d.kind = ScriptEvent::KeyDown;
          d.key = shift;
          push(d);
        }
        d.kind = ScriptEvent::KeyDown;
        d.key = k;
        push(d);
        d.at_us = t + kTypeHoldUs;
        d.kind = ScriptEvent::KeyUp;
        push(d);
        if (need_shift) {
          d.key = shift;
          push(d);
        }
        t += kTypeStepUs;
      }
    } else if (verb == "mouse") {
      if (n != 2 || !parse_int(arg(0), -10000, 10000, &e.a) ||
          !parse_int(arg(1), -10000, 10000, &e.b))
        return fail("mouse takes X Y");
      e.kind = ScriptEvent::MouseMove;
      push(e);
    } else if (verb == "shot") {
      if (n != 1 || !safe_shot_name(arg(0)))
        return fail("shot takes a plain file name (letters, digits, . _ -)");
      e.kind = ScriptEvent::Shot;
      e.name = arg(0);
      push(e);
    } else if (verb == "close") {
      if (n != 0) return fail("close takes nothing");
      e.kind = ScriptEvent::Close;
      push(e);
    } else if (verb == "numlock") {
      if (n != 1 || (lower(arg(0)) != "on" && lower(arg(0)) != "off"))
        return fail("numlock takes on or off");
      e.kind = ScriptEvent::NumLock;
      e.a = lower(arg(0)) == "on";
      push(e);
    } else if (verb == "focus") {
      if (n != 1 || (lower(arg(0)) != "lost" && lower(arg(0)) != "gained"))
        return fail("focus takes lost or gained");
      e.kind = ScriptEvent::Focus;
      e.a = lower(arg(0)) == "gained";
      push(e);
    } else if (verb == "key") {
      if (n != 1 || (lower(arg(0)) != "f12" && lower(arg(0)) != "pause"))
        return fail("key takes F12 or Pause (other keys: press)");
      e.kind = ScriptEvent::DesktopKey;
      e.name = lower(arg(0)) == "f12" ? "F12" : "Pause";
      push(e);
    } else if (verb == "joy") {
      if (n == 2 && (lower(arg(0)) == "x" || lower(arg(0)) == "y")) {
        if (!parse_int(arg(1), 0, 255, &e.b)) return fail("joy axis value must be 0..255");
        e.kind = ScriptEvent::JoyAxis;
        e.a = lower(arg(0)) == "x" ? 0 : 1;
        push(e);
      } else if (n == 3 && lower(arg(0)) == "button") {
        if (!parse_int(arg(1), 1, 2, &e.a)) return fail("joy button must be 1 or 2");
        e.a -= 1;
        const std::string s = lower(arg(2));
        if (s != "down" && s != "up") return fail("joy button takes down or up");
        e.kind = s == "down" ? ScriptEvent::JoyButtonDown : ScriptEvent::JoyButtonUp;
        push(e);
      } else {
        return fail("joy takes x N, y N or button 1|2 down|up");
      }
    } else {
      return fail("unknown event \"" + w[2] + "\"");
    }
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.at_us < b.at_us; });
  *events = std::move(out);
  return true;
}

}  // namespace vpc::detail
