/*
 * Compiles a text score into a CMF file in memory. Parsing first gathers instruments, phrases and
 * tracks as tokens with their line numbers; each track is then performed into one shared list of
 * timed note events. That list is sorted, checked for too many voices and written as MIDI-style
 * messages behind the header and instruments. Any failure ends the work with a message, and cmf is
 * left untouched until everything has been checked.
 */
#include "song_score.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <sstream>

namespace {

// Counted over all tracks together, chords included.
constexpr int kMaxVoices = 9;
// Phrases and repeats both count, and the track itself is the first level. The limit also stops a
// phrase that plays itself.
constexpr int kMaxRepeatDepth = 16;

struct Token {
  std::string text;
  int line;
};

struct TrackInfo {
  int channel = 0;
  int instrument = 0;
  int velocity = 100;
  // Percent of a note's length during which it sounds.
  int gate = 90;
  std::vector<Token> tokens;
};

struct NoteEvent {
  // Ticks from the start of the song; they become differences only when written.
  uint32_t time;
  int order;  // note offs before note ons at the same tick
  uint8_t status, a, b;
};

struct Parser {
  int tempo = 120;
  int meter = 4;
  // A position here is the instrument number the song refers to, so the order must match the
  // written file.
  std::vector<std::array<uint8_t, 16>> instruments;
  std::map<std::string, int> instrumentIndex;
  std::map<std::string, std::vector<Token>> phrases;
  std::vector<TrackInfo> tracks;
  std::string error;

  bool fail(int line, const std::string& message) {
    error = "line " + std::to_string(line) + ": " + message;
    return false;
  }
};

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Accepts only a string that is a number to its end, so "12x" fails. The empty string needs its
// own test because strtol would stop at once on the terminator and look successful. Values too
// large for long are clamped by strtol and then fail the range.
bool toInt(const std::string& s, int& out, int base = 10) {
  if (s.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, base);
  if (*end != '\0' || v < -100000 || v > 100000) return false;
  out = static_cast<int>(v);
  return true;
}

bool parseLines(Parser& p, const std::string& text) {
  std::istringstream in(text);
  // Where lines of plain notes go: the latest phrase or track, or nowhere after a tempo, meter or
  // instrument line. Map entries do not move when others are added, and adding a track sets the
  // pointer anew, so it stays valid.
  std::vector<Token>* body = nullptr;
  int lineNo = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    // '#' opens a comment only where a word begins: F#4 is a note.
    for (size_t at = 0; (at = line.find('#', at)) != std::string::npos; ++at) {
      if (at == 0 || std::isspace(static_cast<unsigned char>(line[at - 1]))) {
        line.resize(at);
        break;
      }
    }
    const std::vector<std::string> w = words(line);
    if (w.empty()) continue;
    const std::string& key = w[0];
    if (key == "tempo" || key == "meter") {
      int v;
      if (w.size() != 2 || !toInt(w[1], v) || v < 1 || v > 400) return p.fail(lineNo, "bad " + key);
      (key == "tempo" ? p.tempo : p.meter) = v;
      body = nullptr;
    } else if (key == "instrument") {
      // Eleven bytes come from the score; the last five of the 16-byte record stay zero.
      std::array<uint8_t, 16> ins{};
      if (w.size() != 13) return p.fail(lineNo, "an instrument needs a name and 11 bytes");
      for (size_t i = 0; i < 11; ++i) {
        int v;
        if (!toInt(w[2 + i], v, 16) || v < 0 || v > 255)
          return p.fail(lineNo, "bad byte " + w[2 + i]);
        ins[i] = static_cast<uint8_t>(v);
      }
      if (p.instrumentIndex.count(w[1])) return p.fail(lineNo, "instrument defined twice");
      p.instrumentIndex[w[1]] = static_cast<int>(p.instruments.size());
      p.instruments.push_back(ins);
      body = nullptr;
    } else if (key == "phrase") {
      if (w.size() < 2) return p.fail(lineNo, "a phrase needs a name");
      if (p.phrases.count(w[1])) return p.fail(lineNo, "phrase defined twice");
      body = &p.phrases[w[1]];
      for (size_t i = 2; i < w.size(); ++i) body->push_back({w[i], lineNo});
    } else if (key == "track") {
      TrackInfo t;
      if (w.size() < 3 || !toInt(w[1], t.channel) || t.channel < 0 || t.channel > 10)
        return p.fail(lineNo, "a track needs a channel 0..10 and an instrument");
      // Instruments must be defined above the track using them. Phrases may come later, since they
      // are looked up only when played.
      auto ins = p.instrumentIndex.find(w[2]);
      if (ins == p.instrumentIndex.end()) return p.fail(lineNo, "unknown instrument " + w[2]);
      t.instrument = ins->second;
      for (size_t i = 3; i + 1 < w.size(); i += 2) {
        int v;
        if (!toInt(w[i + 1], v)) return p.fail(lineNo, "bad number " + w[i + 1]);
        if (w[i] == "velocity" && v >= 1 && v <= 127)
          t.velocity = v;
        else if (w[i] == "gate" && v >= 10 && v <= 100)
          t.gate = v;
        else
          return p.fail(lineNo, "bad track option " + w[i]);
      }
      // Three fixed words plus pairs make an odd count. The loop above stops before a name without
      // a value, so "track 0 lead gate" is caught only here.
      if (w.size() % 2 == 0) return p.fail(lineNo, "track option without value");
      for (const TrackInfo& other : p.tracks)
        if (other.channel == t.channel) return p.fail(lineNo, "channel used twice");
      p.tracks.push_back(t);
      body = &p.tracks.back().tokens;
    } else {
      if (body == nullptr) return p.fail(lineNo, "notes outside a phrase or track");
      for (const std::string& t : w) body->push_back({t, lineNo});
    }
  }
  if (p.tracks.empty()) return p.fail(lineNo, "no tracks");
  return true;
}

// Note name to MIDI number: C4 = 60.
bool noteNumber(const std::string& s, int& note) {
  static constexpr int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A..G
  if (s.size() < 2) return false;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  if (letter < 'A' || letter > 'G') return false;
  int n = kSteps[letter - 'A'];
  size_t i = 1;
  if (s[i] == '#')
    ++n, ++i;
  else if (s[i] == 'b')
    --n, ++i;
  int octave;
  if (!toInt(s.substr(i), octave) || octave < -1 || octave > 9) return false;
  // F#4 is 5 + 1 = 6 above C, giving 5 * 12 + 6 = 66. Sharps and flats may cross the octave, so
  // Cb4 is 59, and the range is checked only afterwards: G9 is 127, G#9 is refused.
  note = (octave + 1) * 12 + n;
  return note >= 0 && note <= 127;
}

bool lengthTicks(const std::string& s, int& ticks) {
  std::string digits = s;
  bool dotted = false, triplet = false;
  if (!digits.empty() && digits.back() == '.')
    dotted = true, digits.pop_back();
  else if (!digits.empty() && digits.back() == 't')
    triplet = true, digits.pop_back();
  int d;
  if (!toInt(digits, d)) return false;
  static constexpr int kAllowed[] = {1, 2, 4, 8, 16, 32};
  if (std::find(std::begin(kAllowed), std::end(kAllowed), d) == std::end(kAllowed)) return false;
  // A "4." lasts one and a half quarters and an "8t" a third of one. Divisions drop remainders, so
  // all lengths are exact only if kTicksPerQuarter is a multiple of 48.
  ticks = kTicksPerQuarter * 4 / d;
  if (dotted) ticks = ticks * 3 / 2;
  if (triplet) ticks = ticks * 2 / 3;
  return true;
}

// Plays one track. Length and velocity hold until changed, also across the ends of phrases and
// repeats, so in "C4/8 D4" both notes are eighths.
struct Performer {
  Parser& p;
  const TrackInfo& track;
  std::vector<NoteEvent>& events;
  uint32_t time = 0;
  int length = kTicksPerQuarter;
  int velocity;
  int depth = 0;

  bool play(const std::vector<Token>& tokens) {
    if (++depth > kMaxRepeatDepth) return p.fail(tokens.empty() ? 0 : tokens[0].line, "too deep");
    for (size_t i = 0; i < tokens.size(); ++i) {
      const Token& t = tokens[i];
      if (t.text == "|") {
        // Time counts from the start of the song, so a bar line checks all that came before it,
        // not just its own bar.
        if (time % static_cast<uint32_t>(p.meter * kTicksPerQuarter) != 0)
          return p.fail(t.line, "bar line off the beat");
      } else if (t.text[0] == '@') {
        auto ph = p.phrases.find(t.text.substr(1));
        if (ph == p.phrases.end()) return p.fail(t.line, "unknown phrase " + t.text);
        if (!play(ph->second)) return false;
      } else if (t.text == "[") {
        size_t end = i + 1;
        // Finds the bracket closing this one by counting nested ones. In "[ C4 [ D4 ]2 ]3" the
        // "]2" only brings the level back to 1, and "]3" ends the search.
        for (int level = 1; end < tokens.size(); ++end) {
          if (tokens[end].text == "[") ++level;
          if (tokens[end].text[0] == ']' && --level == 0) break;
        }
        int count;
        if (end >= tokens.size() || !toInt(tokens[end].text.substr(1), count) || count < 1 ||
            count > 64)
          return p.fail(t.line, "'[' without ']N'");
        const std::vector<Token> inner(tokens.begin() + static_cast<long>(i) + 1,
                                       tokens.begin() + static_cast<long>(end));
        for (int k = 0; k < count; ++k)
          if (!play(inner)) return false;
        // The loop's own step then moves past the closing bracket.
        i = end;
      } else if (t.text[0] == 'v' && t.text.size() > 1 && std::isdigit(t.text[1])) {
        if (!toInt(t.text.substr(1), velocity) || velocity < 1 || velocity > 127)
          return p.fail(t.line, "bad velocity " + t.text);
      } else if (!note(t)) {
        return false;
      }
    }
    --depth;
    return true;
  }

  bool note(const Token& t) {
    const size_t slash = t.text.find('/');
    if (slash != std::string::npos && !lengthTicks(t.text.substr(slash + 1), length))
      return p.fail(t.line, "bad length in " + t.text);
    const std::string pitches = t.text.substr(0, slash);
    if (pitches != "r") {
      // At least one tick, because at equal times note offs sort first and a note would end before
      // it began.
      const int sounding = std::max(1, length * track.gate / 100);
      std::istringstream in(pitches);
      for (std::string one; std::getline(in, one, '+');) {
        int n;
        if (!noteNumber(one, n)) return p.fail(t.line, "bad note " + one);
        const auto ch = static_cast<uint8_t>(track.channel);
        events.push_back({time, 1, static_cast<uint8_t>(0x90 | ch), static_cast<uint8_t>(n),
                          static_cast<uint8_t>(velocity)});
        // All notes of a chord share the start time; the clock moves on once, after the last.
        events.push_back({time + static_cast<uint32_t>(sounding), 0,
                          static_cast<uint8_t>(0x80 | ch), static_cast<uint8_t>(n), 0});
      }
    }
    time += static_cast<uint32_t>(length);
    return true;
  }
};

// Writes a MIDI variable-length number: seven bits a byte, highest first, with the top bit set on
// all but the last. 200 becomes 81 48, and 0 still gives one byte. Five bytes hold any 32-bit
// value.
void putNumber(std::vector<uint8_t>& out, uint32_t v) {
  uint8_t bytes[5];
  int n = 0;
  do {
    bytes[n++] = v & 0x7F;
    v >>= 7;
  } while (v);
  while (n > 1) out.push_back(bytes[--n] | 0x80);
  out.push_back(bytes[0]);
}

}  // namespace

bool compileScore(const std::string& text, std::vector<uint8_t>& cmf, std::string& error) {
  Parser p;
  if (!parseLines(p, text)) {
    error = p.error;
    return false;
  }
  std::vector<NoteEvent> events;
  uint32_t songEnd = 0;
  for (const TrackInfo& t : p.tracks) {
    // A fresh performer for each track, so no length or velocity carries over from the one before.
    Performer perf{p, t, events, 0, kTicksPerQuarter, t.velocity};
    if (!perf.play(t.tokens)) {
      error = p.error;
      return false;
    }
    if (songEnd != 0 && perf.time != songEnd) {
      error = "track " + std::to_string(t.channel) + " lasts " + std::to_string(perf.time) +
              " ticks, the others " + std::to_string(songEnd);
      return false;
    }
    songEnd = perf.time;
  }
  // Offs go first so that a repeated note at full gate is released before it starts again, and
  // does not count as two voices below. Stability keeps other ties in track order.
  std::stable_sort(events.begin(), events.end(), [](const NoteEvent& a, const NoteEvent& b) {
    return a.time != b.time ? a.time < b.time : a.order < b.order;
  });
  int sounding = 0;
  for (const NoteEvent& e : events) {
    sounding += e.order ? 1 : -1;
    if (sounding > kMaxVoices) {
      error = "more than nine notes at tick " + std::to_string(e.time);
      return false;
    }
  }

  std::vector<uint8_t> music;
  for (const TrackInfo& t : p.tracks) {
    // Instruments are chosen at time 0, ahead of the first note.
    music.push_back(0);
    music.push_back(static_cast<uint8_t>(0xC0 | t.channel));
    music.push_back(static_cast<uint8_t>(t.instrument));
  }
  uint32_t now = 0;
  for (const NoteEvent& e : events) {
    putNumber(music, e.time - now);
    now = e.time;
    music.insert(music.end(), {e.status, e.a, e.b});
  }
  // Waits out the silence after the last event, so closing rests keep their length.
  putNumber(music, songEnd - now);
  music.insert(music.end(), {0xFF, 0x2F, 0x00});

  // Tempo is in quarters a minute: 120 gives twice kTicksPerQuarter.
  const unsigned ticksPerSecond =
      static_cast<unsigned>(std::lround(p.tempo * kTicksPerQuarter / 60.0));
  cmf.assign(40, 0);
  auto put16 = [&cmf](size_t at, unsigned v) {
    cmf[at] = static_cast<uint8_t>(v);
    cmf[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  std::copy_n("CTMF", 4, cmf.begin());
  put16(4, 0x0101);
  put16(6, 40);
  // The music follows the instruments: with 3 of them it starts at 40 + 48 = 88.
  put16(8, static_cast<unsigned>(40 + 16 * p.instruments.size()));
  put16(10, kTicksPerQuarter);
  put16(12, ticksPerSecond);
  // One flag per channel in a table of 16; parsing has limited channels to 0..10.
  for (const TrackInfo& t : p.tracks) cmf[20 + t.channel] = 1;
  put16(36, static_cast<unsigned>(p.instruments.size()));
  put16(38, static_cast<unsigned>(p.tempo));
  for (const auto& ins : p.instruments) cmf.insert(cmf.end(), ins.begin(), ins.end());
  cmf.insert(cmf.end(), music.begin(), music.end());
  return true;
}
