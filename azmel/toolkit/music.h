#pragma once
// FM music of azmel: the start-up question, the resident FM driver and the
// three songs azmel1.cmf to azmel3.cmf.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace azmel {

// A song file held whole in one memory block, as loaded by loadSong.
struct Song {
  std::unique_ptr<uint8_t[]> block;
  uint32_t size = 0;
};

struct MusicState {
  // Set by offerMusic: the user accepted music and the driver was started.
  bool enabled = false;
  // Error number of the last failed music operation, 0 after success.
  uint16_t error = 0;
  // Interrupt number (0x80..0xBF) of the driver, 0 while none is known.
  int driverVector = 0;
  Song song;            // the loaded song (reset only when none is loaded)
  int currentSong = 0;  // 1..3, the song last started
  // The music question answered before start (setMusicAnswer); unset: ask.
  std::optional<bool> answer;
};
extern MusicState music;
// Non-zero while the driver plays a song; the driver sets it to 0 at the end.
// Written by the driver from the audio thread through its address, hence
// atomic and apart from the rest.
extern std::atomic<uint8_t> musicStatus;

// Start-up step: reads the "+"/"-" parameters (argv[1..argc-1]), looks for
// the driver file and the songs, asks "Do you want to use Sound Blaster?",
// starts the driver. Sets music.enabled.
void offerMusic(int argc, char** argv);
// The music question answered before start (settings.ini, --music, --no-music);
// unset: the question is asked. The switches "-" and "+" still come first.
void setMusicAnswer(std::optional<bool> answer);
// The parts of offerMusic: whether the parameters ask for music (the last
// "+" or "-" decides, none means yes), and the full path of the driver file
// "sbfmdrv.com" along the SOUND list, the current directory, then PATH ("" if
// none has it).
bool musicWanted(int argc, char** argv);
std::string findDriverFile();
// Finds the resident driver and hands it musicStatus; sets music.error.
void initMusicDriver();
bool findMusicDriver();

// Loads azmel<n>.cmf and plays it; any failure ends the program through
// reportMusicError.
void startSong(int n);

bool loadSong(Song& song, const char* fileName);
bool playSong(Song& song);
bool stopMusic();
bool resetMusicDriver();
bool freeSong(Song& song);

// Restarts the loaded song when it has ended.
void keepSongPlaying();
// Stops and releases the playing song; does nothing when none plays.
void stopSong();
// Writes " Error #nnn: text" to standard error and exits with nnn.
[[noreturn]] void reportMusicError();

// Largest song file the memory of the program can take.
inline constexpr uint32_t kMaxSongBytes = 640u * 1024u;

// Text of a music error number, or nullptr when it has none.
const char* musicErrorText(int number);

}  // namespace azmel
