/*
 * Turns the text of an input script into a list of events in time order. Each line is cut into
 * words, its time and line number go into a template event, and the handler found for its verb
 * appends one or more events made from that template. Handlers return an empty string for success
 * or a message, and the first message ends the parsing. Events are gathered in a local list, so
 * the caller's list stays untouched on failure.
 */
#include "input_script.h"

#include "pad_state.h"
#include "settings_input.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace vpc::detail {

namespace {

std::string lower(std::string s) {
  // The cast matters: tolower is undefined for negative values, which a plain char above 127 may
  // have.
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The limits are included, and *out is written just on success.
bool parse_int(const std::string& s, int lo, int hi, int* out) {
  long v = 0;
  if (!parse_integer(s, lo, hi, &v)) return false;
  *out = int(v);
  return true;
}

bool parse_time(const std::string& s, uint64_t* us) {
  // Seconds become whole microseconds: "1.5" gives 1,500,000. Rounding keeps a product that falls
  // just short of a whole number from losing one, and the limit of ten million seconds keeps the
  // result far inside 64 bits.
  double v = 0;
  if (!parse_decimal(s, &v) || v > 1e7) return false;
  *us = uint64_t(std::llround(v * 1e6));
  return true;
}

// Splits into words; a double-quoted word keeps its spaces.
bool split(const std::string& line, std::vector<std::string>* words, std::string* err) {
  // The line at 1 type "a b" # note gives four words, the last being "a b" with its quotes.
  size_t i = 0;
  while (i < line.size()) {
    if (std::isspace(static_cast<unsigned char>(line[i]))) {
      ++i;
      continue;
    }
    // A # begins a comment just at the start of a word; inside one, as in a#b, it is an ordinary
    // character.
    if (line[i] == '#') break;
    if (line[i] == '"') {
      size_t close = line.find('"', i + 1);
      if (close == std::string::npos) {
        *err = "missing closing quote";
        return false;
      }
      // The quotes stay on the word so that type_text can tell quoted text from a bare word.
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

// With no slashes and no leading dot, the name cannot lead out of the folder the shots go to.
bool safe_shot_name(const std::string& n) {
  if (n.empty() || n.size() > 200 || n[0] == '.') return false;
  for (char c : n)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-'))
      return false;
  return true;
}

// One line's verb and what follows it; a handler appends the line's events
// (the template event carries time and line) or returns the message.
struct Line {
  // The verb is stored in lower case, the arguments as written, for key names, typed text and file
  // names. arg() gives the lower-case form and does not check its index, so handlers test the
  // number of arguments first.
  std::string verb;
  std::vector<std::string> args;
  std::string arg(size_t i) const { return lower(args[i]); }
};
using Handler = std::string (*)(const Line& l, ScriptEvent e, std::vector<ScriptEvent>& out);

// Called from key_event alone, which has already made sure of two arguments with "mouse" as the
// first.
std::string mouse_button(const Line& l, ScriptEvent e, std::vector<ScriptEvent>& out) {
  // "down left" would be the Left key: mouse buttons are "down mouse left".
  const std::string b = l.arg(1);
  if (b != "left" && b != "right") return "mouse button must be left or right";
  e.kind = l.verb == "down" ? ScriptEvent::MouseDown : ScriptEvent::MouseUp;
  e.a = b == "left" ? 0 : 1;
  out.push_back(e);
  return {};
}

std::string key_event(const Line& l, ScriptEvent e, std::vector<ScriptEvent>& out) {
  // Tested before the single-name rule, which would reject the two words. With "press" the mouse
  // form is refused; "click" does that job.
  if (l.verb != "press" && l.args.size() == 2 && l.arg(0) == "mouse") return mouse_button(l, e, out);
  if (l.args.size() != 1) return l.verb + " takes one key name";
  e.key = find_key(l.args[0]);
  if (!e.key) return "unknown key \"" + l.args[0] + "\"";
  e.kind = l.verb == "up" ? ScriptEvent::KeyUp : ScriptEvent::KeyDown;
  out.push_back(e);
  // A press becomes two events: "at 2 press" puts the key down at 2,000,000 and up kPressHoldUs
  // later. The first was copied into the list, so `e` can be changed and used again.
  if (l.verb == "press") {
    e.kind = ScriptEvent::KeyUp;
    e.at_us += kPressHoldUs;
    out.push_back(e);
  }
  return {};
}

std::string click(const Line& l, ScriptEvent e, std::vector<ScriptEvent>& out) {
  if (l.args.size() != 1 || (l.arg(0) != "left" && l.arg(0) != "right"))
    return "click takes left or right";
  e.a = l.arg(0) == "left" ? 0 : 1;
  e.kind = ScriptEvent::MouseDown;
  out.push_back(e);
  e.kind = ScriptEvent::MouseUp;
  e.at_us += kPressHoldUs;
  out.push_back(e);
  return {};
}

// Each character gets its own down and up, kTypeStepUs after the character before. For text at 1 s
// the second character goes down at 1,000,000 + kTypeStepUs and up kTypeHoldUs after that.
std::string type_text(const Line& l, ScriptEvent e, std::vector<ScriptEvent>& out) {
  if (l.args.size() != 1 || l.args[0].size() < 2 || l.args[0].front() != '"')
    return "type takes one quoted text";
  const std::string s = l.args[0].substr(1, l.args[0].size() - 2);
  const KeyDef* shift = find_key("Shift");
  uint64_t t = e.at_us;
  for (char c : s) {
    bool need_shift = false;
    const KeyDef* k = key_for_char(c, &need_shift);
    // Characters before this one are already in the list, but the failure makes parse_script
    // discard it.
    if (!k) return std::string("cannot type \"") + c + "\"";
    ScriptEvent d = e;
    d.at_us = t;
    d.kind = ScriptEvent::KeyDown;
    // Shift has the same time as its key, so it is the order in the list that puts it down first
    // and, below, lets it up last.
    if (need_shift) {
      d.key = shift;
      out.push_back(d);
    }
    d.key = k;
    out.push_back(d);
    d.at_us = t + kTypeHoldUs;
    d.kind = ScriptEvent::KeyUp;
    out.push_back(d);
    if (need_shift) {
      d.key = shift;
      out.push_back(d);
    }
    t += kTypeStepUs;
  }
  return {};
}

std::string mouse_move(const Line& l, ScriptEvent e, std::vector<ScriptEvent>& out) {
  if (l.args.size() != 2 || !parse_int(l.args[0], -10000, 10000, &e.a) ||
      !parse_int(l.args[1], -10000, 10000, &e.b))
    return "mouse takes X Y";
  e.kind = ScriptEvent::MouseMove;
  out.push_back(e);
  return {};
}

std::string shot(const Line& l, ScriptEvent e, std::vector<ScriptEvent>& out) {
  if (l.args.size() != 1 || !safe_shot_name(l.args[0]))
    return "shot takes a plain file name (letters, digits, . _ -)";
  e.kind = ScriptEvent::Shot;
  // Taken from args, not arg(), to keep the case of the file name.
  e.name = l.args[0];
  out.push_back(e);
  return {};
}

std::string close_event(const Line& l, ScriptEvent e, std::vector<ScriptEvent>& out) {
  if (!l.args.empty()) return "close takes nothing";
  e.kind = ScriptEvent::Close;
  out.push_back(e);
  return {};
}

std::string num_lock(const Line& l, ScriptEvent e, std::vector<ScriptEvent>& out) {
  if (l.args.size() != 1 || (l.arg(0) != "on" && l.arg(0) != "off"))
    return "numlock takes on or off";
  e.kind = ScriptEvent::NumLock;
  e.a = l.arg(0) == "on";
  out.push_back(e);
  return {};
}

std::string joy_axis(const Line& l, ScriptEvent e, std::vector<ScriptEvent>& out) {
  if (!parse_int(l.args[1], 0, 255, &e.b)) return "joy axis value must be 0..255";
  e.kind = ScriptEvent::JoyAxis;
  // `a` holds the axis, 0 for x and 1 for y, and `b` the position read above.
  e.a = l.arg(0) == "x" ? 0 : 1;
  out.push_back(e);
  return {};
}

std::string joy_button(const Line& l, ScriptEvent e, std::vector<ScriptEvent>& out) {
  if (!parse_int(l.args[1], 1, 2, &e.a)) return "joy button must be 1 or 2";
  // Scripts count the buttons from 1, events from 0.
  e.a -= 1;
  const std::string s = l.arg(2);
  if (s != "down" && s != "up") return "joy button takes down or up";
  e.kind = s == "down" ? ScriptEvent::JoyButtonDown : ScriptEvent::JoyButtonUp;
  out.push_back(e);
  return {};
}

// Checks the number of words for each form, so that the two helpers can index their arguments
// without checking again.
std::string joy(const Line& l, ScriptEvent e, std::vector<ScriptEvent>& out) {
  if (l.args.size() == 2 && (l.arg(0) == "x" || l.arg(0) == "y")) return joy_axis(l, e, out);
  if (l.args.size() == 3 && l.arg(0) == "button") return joy_button(l, e, out);
  return "joy takes x N, y N or button 1|2 down|up";
}

std::string focus(const Line& l, ScriptEvent e, std::vector<ScriptEvent>& out) {
  if (l.args.size() != 1 || (l.arg(0) != "lost" && l.arg(0) != "gained"))
    return "focus takes lost or gained";
  e.kind = ScriptEvent::Focus;
  e.a = l.arg(0) == "gained";
  out.push_back(e);
  return {};
}

// The keys the platform keeps for itself in a window; the program never sees them.
std::string desktop_key(const Line& l, ScriptEvent e, std::vector<ScriptEvent>& out) {
  static const char* const kKeys[] = {"F12", "Pause", "F3", "F4"};
  if (l.args.size() == 1)
    for (const char* k : kKeys)
      if (l.arg(0) == lower(k)) {
        e.kind = ScriptEvent::DesktopKey;
        // Stores the table's spelling, not the script's, so "f12" still matches a comparison with
        // "F12" later on.
        e.name = k;
        out.push_back(e);
        return {};
      }
  return "key takes F12, Pause, F3 or F4 (other keys: press)";
}

// The controller, its parts named as SDL names them.
std::string pad(const Line& l, ScriptEvent e, std::vector<ScriptEvent>& out) {
  if (l.args.size() != 2) return "pad takes BUTTON down|up or AXIS VALUE";
  // Buttons are looked up before axes; a negative index means that the name is not known.
  if (const int b = find_pad_button(l.arg(0)); b >= 0) {
    if (l.arg(1) != "down" && l.arg(1) != "up") return "pad " + l.arg(0) + " takes down or up";
    e.kind = l.arg(1) == "down" ? ScriptEvent::PadDown : ScriptEvent::PadUp;
    e.a = b;
  } else if (const int a = find_pad_axis(l.arg(0)); a >= 0) {
    if (!parse_int(l.args[1], -32768, 32767, &e.b)) return "pad axis value must be -32768..32767";
    e.kind = ScriptEvent::PadAxisMove;
    e.a = a;
  } else {
    return "unknown pad button or axis \"" + l.args[0] + "\"";
  }
  out.push_back(e);
  return {};
}

struct Verb {
  const char* name;
  Handler handle;
};
// A new event verb needs its handler entered here, with the name in lower case, since the verb is
// lowered before the search.
constexpr Verb kVerbs[] = {
    {"down", key_event}, {"up", key_event},         {"press", key_event},  {"click", click},
    {"type", type_text}, {"mouse", mouse_move},     {"shot", shot},        {"close", close_event},
    {"numlock", num_lock}, {"joy", joy}, {"focus", focus}, {"key", desktop_key}, {"pad", pad},
};

Handler find_verb(const std::string& verb) {
  for (const Verb& v : kVerbs)
    if (verb == v.name) return v.handle;
  return nullptr;
}

}  // namespace

bool parse_script(const std::string& text, std::vector<ScriptEvent>* events, ScriptError* error) {
  std::istringstream in(text);
  std::string raw;
  int line_no = 0;
  std::vector<ScriptEvent> out;
  // Reports the line being read and returns false, so that a caller can return its result
  // directly.
  auto fail = [&](const std::string& msg) {
    error->line = line_no;
    error->message = msg;
    return false;
  };
  while (std::getline(in, raw)) {
    ++line_no;
    // getline leaves the carriage return of a Windows line ending in place.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::vector<std::string> w;
    std::string err;
    if (!split(raw, &w, &err)) return fail(err);
    // Blank and comment lines yield no events but have been counted, so error messages still name
    // the right line.
    if (w.empty()) continue;
    ScriptEvent e;
    e.line = line_no;
    // Three words are the least a line can have; the check also covers the use of w[1] and w[2]
    // below.
    if (lower(w[0]) != "at" || w.size() < 3) return fail("expected: at SECONDS EVENT ...");
    if (!parse_time(w[1], &e.at_us)) return fail("bad time \"" + w[1] + "\"");
    const Line l{lower(w[2]), std::vector<std::string>(w.begin() + 3, w.end())};
    const Handler handle = find_verb(l.verb);
    if (!handle) return fail("unknown event \"" + w[2] + "\"");
    err = handle(l, e, out);
    if (!err.empty()) return fail(err);
  }
  // Needed because a press or typed text adds events later than those of the next line, and lines
  // may come in any order. The sort must be stable: two presses at the same time give both downs
  // in script order, then both ups, and Shift stays around its key.
  std::stable_sort(out.begin(), out.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.at_us < b.at_us; });
  *events = std::move(out);
  return true;
}

}  // namespace vpc::detail
