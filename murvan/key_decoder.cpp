#include "key_decoder.h"

#include <vector>

#include "cp437.h"

namespace murvan {
namespace {

// Scan codes of the extended keys.
constexpr uint8_t kUp = 72, kDown = 80, kLeft = 75, kRight = 77, kHome = 71, kEnd = 79,
                  kPageUp = 73, kPageDown = 81, kInsert = 82, kDelete = 83, kShiftTab = 15;

// "CSI n ~" keys by n.
struct TildeKey {
  int number;
  uint8_t scan;
};
constexpr TildeKey kTildeKeys[] = {
    {1, kHome}, {2, kInsert}, {3, kDelete}, {4, kEnd}, {5, kPageUp}, {6, kPageDown}, {7, kHome},
    {8, kEnd},  {11, 59},     {12, 60},     {13, 61},  {14, 62},     {15, 63},       {17, 64},
    {18, 65},   {19, 66},     {20, 67},     {21, 68},  {23, 133},    {24, 134},
};

// Final letters of "CSI x" and "SS3 x" keys.
struct LetterKey {
  char letter;
  uint8_t scan;
};
constexpr LetterKey kLetterKeys[] = {
    {'A', kUp},  {'B', kDown}, {'C', kRight}, {'D', kLeft}, {'H', kHome},
    {'F', kEnd}, {'P', 59},    {'Q', 60},     {'R', 61},    {'S', 62},
};

int scan_of_letter(char letter) {
  for (const LetterKey& k : kLetterKeys)
    if (k.letter == letter) return k.scan;
  return -1;
}

void push_extended(KeyDecoder& d, int scan) {
  if (scan >= 0) d.keys.push_back(std::string{'\0', static_cast<char>(scan)});
}

// A control sequence read up to its final byte.
struct Csi {
  std::vector<int> params{0};
  bool any_digit = false;
  char last = 0;
};
using CsiHandler = void (*)(KeyDecoder& d, const Csi& s);

void letter_key(KeyDecoder& d, const Csi& s) {
  push_extended(d, scan_of_letter(s.last));
}

// "CSI row ; column R" answers the cursor query; with other parameters it is F3.
void cursor_report(KeyDecoder& d, const Csi& s) {
  if (s.params.size() != 2 || !s.any_digit) return letter_key(d, s);
  d.cursor_reported = true;
  d.cursor_row = s.params[0];
  d.cursor_column = s.params[1];
}

void tilde_key(KeyDecoder& d, const Csi& s) {
  for (const TildeKey& k : kTildeKeys)
    if (k.number == s.params[0]) push_extended(d, k.scan);
}

void back_tab(KeyDecoder& d, const Csi&) {
  push_extended(d, kShiftTab);
}

struct CsiFinal {
  char last;
  CsiHandler handle;
};
constexpr CsiFinal kCsiFinals[] = {{'R', cursor_report}, {'~', tilde_key}, {'Z', back_tab}};

CsiHandler handler_of(char last) {
  for (const CsiFinal& f : kCsiFinals)
    if (f.last == last) return f.handle;
  return letter_key;
}

MouseReport mouse_report(int code, bool pressed, int column, int row) {
  MouseReport m;
  m.button = code & 3;
  m.motion = (code & 32) != 0;
  m.pressed = pressed && !m.motion;
  m.column = column;
  m.row = row;
  return m;
}

// "CSI < code ; column ; row M" (press) or "m" (release).
void sgr_mouse(KeyDecoder& d, const Csi& s) {
  if ((s.last != 'M' && s.last != 'm') || s.params.size() < 3) return;
  const int code = s.params[0];
  // Wheel turns are not buttons.
  if ((code & 64) == 0)
    d.mouse.push_back(mouse_report(code, s.last == 'M', s.params[1], s.params[2]));
}

int utf8_length(uint8_t lead) {
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

}  // namespace

void KeyDecoder::feed(const char* data, size_t length) {
  buffer_.append(data, length);
  for (;;) {
    if (buffer_.empty()) return;
    const size_t used = decode_one(false);
    if (used == 0) return;
    buffer_.erase(0, used);
  }
}

void KeyDecoder::flush_partial() {
  while (!buffer_.empty()) {
    size_t used = decode_one(true);
    if (used == 0) used = 1;
    buffer_.erase(0, used);
  }
}

size_t KeyDecoder::decode_one(bool final) {
  const auto b = static_cast<uint8_t>(buffer_[0]);
  if (b == 27) {
    if (buffer_.size() < 2) {
      if (!final) return 0;
      add_key(27);
      return 1;
    }
    if (buffer_[1] == '[') return decode_csi(final);
    if (buffer_[1] == 'O') {
      if (buffer_.size() < 3) {
        if (!final) return 0;
        add_key(27);
        return 1;
      }
      const int scan = scan_of_letter(buffer_[2]);
      if (scan >= 0) add_extended(static_cast<uint8_t>(scan));
      return 3;
    }
    // Escape followed by anything else: the Esc key, then that byte.
    add_key(27);
    return 1;
  }
  // A line end is Enter: typed ahead before raw mode, the terminal's line
  // discipline had made the CR a LF.
  if (b == '\n') {
    add_key('\r');
    return 1;
  }
  if (redirected_) {
    if (b != 0) {
      add_key(b);
      return 1;
    }
    if (buffer_.size() < 2) {
      if (!final) return 0;
      add_key(0);
      return 1;
    }
    // 0 and 0 is no key at all.
    if (buffer_[1] != '\0') add_extended(static_cast<uint8_t>(buffer_[1]));
    return 2;
  }
  if (b == 3) {
    interrupted = true;
    return 1;
  }
  if (b == 26) {
    suspended = true;
    return 1;
  }
  if (b == 127) {
    add_key(8);
    return 1;
  }
  if (b >= 0x80) {
    const int length = utf8_length(b);
    if (length == 0) return 1;  // a stray continuation byte
    if (buffer_.size() < static_cast<size_t>(length)) return final ? 1 : 0;
    char32_t cp = b & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
      const auto next = static_cast<uint8_t>(buffer_[static_cast<size_t>(i)]);
      if ((next & 0xC0) != 0x80) return 1;
      cp = (cp << 6) | (next & 0x3F);
    }
    const int code = cp437_from_code_point(cp);
    if (code > 0) add_key(static_cast<uint8_t>(code));
    return static_cast<size_t>(length);
  }
  add_key(b);
  return 1;
}

size_t KeyDecoder::decode_legacy_mouse(bool final) {
  // ESC [ M and three bytes offset by 32.
  if (buffer_.size() < 6) {
    if (!final) return 0;
    add_key(27);
    return 1;
  }
  const int code = static_cast<uint8_t>(buffer_[3]) - 32;
  const MouseReport m = mouse_report(code, (code & 3) != 3, static_cast<uint8_t>(buffer_[4]) - 32,
                                     static_cast<uint8_t>(buffer_[5]) - 32);
  if ((code & 64) == 0) mouse.push_back(m);
  return 6;
}

size_t KeyDecoder::decode_csi(bool final) {
  if (buffer_.size() > 2 && buffer_[2] == 'M') return decode_legacy_mouse(final);
  // ESC [ then parameter bytes (0x30-0x3F), intermediates (0x20-0x2F), a final byte.
  size_t i = 2;
  const bool sgr = i < buffer_.size() && buffer_[i] == '<';
  if (sgr) ++i;
  Csi s;
  for (;; ++i) {
    if (i >= buffer_.size()) {
      // Unfinished: wait for the rest, or give up on it as an Esc key.
      if (!final && buffer_.size() < 64) return 0;
      add_key(27);
      return 1;
    }
    const auto c = static_cast<uint8_t>(buffer_[i]);
    if (c >= '0' && c <= '9') {
      if (s.params.back() < 100000) s.params.back() = s.params.back() * 10 + (c - '0');
      s.any_digit = true;
    } else if (c == ';') {
      if (s.params.size() < 16) s.params.push_back(0);
    } else if (c >= 0x40 && c <= 0x7E) {
      break;
    } else if (c < 0x20 || c > 0x3F) {
      // Not a control sequence after all.
      add_key(27);
      return 1;
    }  // other parameter or intermediate bytes: skipped
  }
  s.last = buffer_[i];
  (sgr ? sgr_mouse : handler_of(s.last))(*this, s);
  return i + 1;
}

}  // namespace murvan
