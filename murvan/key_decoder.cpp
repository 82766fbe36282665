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
  if (b == 3) {
    interrupted = true;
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

size_t KeyDecoder::decode_csi(bool final) {
  // ESC [ then parameter bytes (0x30-0x3F), intermediates (0x20-0x2F), a final byte.
  size_t i = 2;
  if (i < buffer_.size() && buffer_[i] == 'M') {
    // Legacy mouse report: ESC [ M and three bytes offset by 32.
    if (buffer_.size() < 6) {
      if (!final) return 0;
      add_key(27);
      return 1;
    }
    const int code = static_cast<uint8_t>(buffer_[3]) - 32;
    MouseReport m;
    m.button = code & 3;
    m.motion = (code & 32) != 0;
    m.pressed = m.button != 3 && !m.motion;
    m.column = static_cast<uint8_t>(buffer_[4]) - 32;
    m.row = static_cast<uint8_t>(buffer_[5]) - 32;
    if ((code & 64) == 0) mouse.push_back(m);
    return 6;
  }
  const bool sgr_mouse = i < buffer_.size() && buffer_[i] == '<';
  if (sgr_mouse) ++i;
  std::vector<int> params(1, 0);
  bool any_digit = false;
  for (;; ++i) {
    if (i >= buffer_.size()) {
      // Unfinished: wait for the rest, or give up on it as an Esc key.
      if (!final && buffer_.size() < 64) return 0;
      add_key(27);
      return 1;
    }
    const auto c = static_cast<uint8_t>(buffer_[i]);
    if (c >= '0' && c <= '9') {
      if (params.back() < 100000) params.back() = params.back() * 10 + (c - '0');
      any_digit = true;
    } else if (c == ';') {
      if (params.size() < 16) params.push_back(0);
    } else if (c >= 0x20 && c <= 0x3F) {
      // other parameter or intermediate bytes: skipped
    } else if (c >= 0x40 && c <= 0x7E) {
      break;
    } else {
      // Not a control sequence after all.
      add_key(27);
      return 1;
    }
  }
  const char last = buffer_[i];
  const size_t used = i + 1;
  if (sgr_mouse) {
    if ((last == 'M' || last == 'm') && params.size() >= 3) {
      const int code = params[0];
      MouseReport m;
      m.button = code & 3;
      m.motion = (code & 32) != 0;
      m.pressed = last == 'M' && !m.motion;
      m.column = params[1];
      m.row = params[2];
      if ((code & 64) == 0) mouse.push_back(m);  // wheel turns are not buttons
    }
    return used;
  }
  if (last == 'R' && params.size() == 2 && any_digit) {
    cursor_reported = true;
    cursor_row = params[0];
    cursor_column = params[1];
    return used;
  }
  if (last == '~') {
    for (const TildeKey& k : kTildeKeys)
      if (k.number == params[0]) add_extended(k.scan);
    return used;
  }
  if (last == 'Z') {
    add_extended(kShiftTab);
    return used;
  }
  const int scan = scan_of_letter(last);
  if (scan >= 0) add_extended(static_cast<uint8_t>(scan));
  return used;
}

}  // namespace murvan
