#pragma once
#include <cstddef>
#include <cstdint>

// One audio device mixing sampled effects, the PC speaker and one generated
// stream. "No device" is the programs' "no sound card": nothing fails.
// Headless: a device exists only when VPC_AUDIO names a WAV file to capture to.

namespace vpc {

// Output format of the device and of the capture: 16-bit signed mono.
inline constexpr int kAudioRate = 44100;

// Opens the device on first use; true when there is one. Later calls answer
// from the first. Programs that never sound open nothing.
bool audio_open();
bool audio_available();  // the same, without opening

// Sampled effects: plays mono 16-bit data at its own rate, mixed with whatever
// else plays. The data must stay alive while it plays. Returns a voice id.
int play_sample(const int16_t* data, size_t frames, int rate, float volume = 1.0f);
void stop_samples();

// PC speaker (timer channel 2): a square wave of kPitHz / divisor Hz.
void speaker_divisor(uint16_t divisor);
void speaker_tone(unsigned hz);  // hz of 19..20000; 0 = off
void speaker_off();

// A generated stream (FM music): the callback fills frames at kAudioRate.
// It runs on the audio thread in the SDL backend and in the main flow in the
// headless one; the program guards its own shared state. nullptr removes it.
using StreamFill = void (*)(int16_t* out, size_t frames, void* user);
void set_stream(StreamFill fill, void* user);

}  // namespace vpc
