#pragma once
// Text scores of the azmel songs, compiled into CMF files.
//
// A score is read line by line; '#' at the start of a word begins a comment.
//   tempo 108                 quarter notes a minute
//   meter 4                   quarter notes a bar (checked at each '|')
//   instrument NAME b0 .. b10 OPL2 registers 20 23 40 43 60 63 80 83 E0 E3 C0, hex
//   phrase NAME [tokens]      these tokens and the lines below, until the next
//                             keyword, are NAME
//   track CHANNEL INSTRUMENT [velocity N] [gate PERCENT]
//                             the token lines below are the channel's part
// Tokens: C4 F#3 Bb5 (note, octave 4 holds middle C), C4+E4+G4 (chord), r (rest),
// each with an optional length /1 /2 /4 /8 /16 /32, dotted "/4." or triplet "/8t"
// (a note without one keeps the last length); v90 (velocity); @NAME (a phrase);
// [ ... ]N (repeat N times); | (bar line).
#include <cstdint>
#include <string>
#include <vector>

// Compiles score text into a CMF file; on failure returns false with error
// naming the line.
bool compileScore(const std::string& text, std::vector<uint8_t>& cmf, std::string& error);

// Ticks a quarter note has in the compiled songs.
inline constexpr int kTicksPerQuarter = 48;
