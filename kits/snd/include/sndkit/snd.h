#pragma once
#include <cstdint>

inline constexpr int kSndRate = 22050;

// The sample kit of the shooter: set-up with its error texts, WAV loading,
// background playing of overlapping effects, stop and release.

// Loads a RIFF WAVE file of 8- or 16-bit PCM at any rate; returns the samples
// as 8-bit unsigned mono data at kSndRate and sets *length to their count,
// or returns nullptr (and *length 0) when the file is missing, not a regular
// file (never waited on) or not such a WAVE.
// Release with snd_free.
uint8_t* snd_load_wav(const char* file, uint32_t* length);
void snd_free(uint8_t* samples);
// 1 when an output device was found and set up; else 0 and *error names why
// (one of the kit's fixed texts).
int snd_setup(const char** error);
void snd_start();
// Starts playing at once in the background; effects overlap. repeat: 1 plays once.
void snd_play(const uint8_t* samples, uint32_t length, int repeat);
void snd_stop();
void snd_shutdown();
