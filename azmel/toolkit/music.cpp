// Songs and driver calls of the FM music, and the music error table.
#include "music.h"

#include <filekit/files.h>
#include <fmdrv/driver.h>
#include <fmdrv/fm_player.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace azmel {

MusicState music;
std::atomic<uint8_t> musicStatus{0};

namespace {

struct ErrorText {
  int number;
  const char* text;
};

constexpr ErrorText kErrorTexts[] = {
    {100, " SBFMDRV sound driver not found "},
    {110, " SBFMDRV sound driver could not be reset "},
    {200, " CMF file not found "},
    {210, " No memory free for CMF file "},
    {220, " File not in CMF format "},
    {300, " Memory allocation error occurred "},
    {400, " Too many instruments defined "},
    {500, " CMF data could not be played "},
    {510, " CMF data could not be stopped "},
};

constexpr const char* kSongFiles[] = {"azmel1.cmf", "azmel2.cmf", "azmel3.cmf"};

constexpr unsigned kClockRateField = 12;
constexpr unsigned kInstrumentBlockField = 6;
constexpr unsigned kMusicBlockField = 8;
constexpr unsigned kInstrumentCountField = 36;
constexpr unsigned kMaxInstruments = 128;
// The clock-rate divisor is computed with the clock the driver divides it back
// by (fmdrv::kTimerClock, 1193180), not with vpc::kPitHz (1193182): a song's
// tempo is their ratio, and the songs were timed against the driver's value.
constexpr unsigned kTimerClock = fmdrv::kTimerClock;

// Header words past the end of a damaged file read as 0.
unsigned headerWord(const Song& song, unsigned at) {
  if (song.block == nullptr || at + 2 > song.size) return 0;
  return song.block[at] | song.block[at + 1] << 8;
}

// A block of the song from an offset its header gives; none past the end.
struct Part {
  const uint8_t* data = nullptr;
  size_t size = 0;
};
Part partFrom(const Song& song, unsigned at) {
  if (at >= song.size) return {};
  return {song.block.get() + at, song.size - at};
}
fmdrv::Driver driver() {
  return fmdrv::Driver(music.driverVector);
}

// The driver is never called when it was not found or did not reset.
bool driverKnown() {
  if (music.driverVector != 0) return true;
  if (music.error == 0) music.error = 100;
  return false;
}

[[noreturn]] void ioErrorExit(const char* fileName) {
  std::fprintf(stderr, "I/O error reading %s: %s\n", fileName, std::strerror(errno));
  std::exit(1);
}

}  // namespace

const char* musicErrorText(int number) {
  for (const ErrorText& e : kErrorTexts)
    if (e.number == number) return e.text;
  return nullptr;
}

bool loadSong(Song& song, const char* fileName) {
  // One byte over the limit is enough to tell a file that is too big.
  const filekit::ReadResult file = filekit::read_regular_file(fileName, kMaxSongBytes + 1);
  switch (file.status) {
    case filekit::ReadStatus::ok:
      break;
    case filekit::ReadStatus::too_big:
      music.error = 210;
      return false;
    case filekit::ReadStatus::unreadable:
      // A file that could not be opened is not there for the program; one
      // that opened and then failed to read is an I/O error.
      if (access(fileName, R_OK) == 0) ioErrorExit(fileName);
      music.error = 200;
      return false;
    default:  // missing, or a folder or FIFO
      music.error = 200;
      return false;
  }
  // Whole paragraphs, as the memory is handed out.
  const size_t got = file.bytes.size();
  const size_t bytes = (got + 15) / 16 * 16;
  std::unique_ptr<uint8_t[]> block;
  try {
    if (bytes <= kMaxSongBytes) block = std::make_unique<uint8_t[]>(bytes + 1);
  } catch (const std::bad_alloc&) {
  }
  if (block == nullptr) {
    music.error = 210;
    return false;
  }
  std::memcpy(block.get(), file.bytes.data(), got);
  song.block = std::move(block);
  song.size = static_cast<uint32_t>(got);
  if (got < 2 || song.block[0] != 'C' || song.block[1] != 'T') {
    music.error = 220;
    return false;
  }
  music.error = 0;
  return true;
}

bool playSong(Song& song) {
  if (!driverKnown()) return false;
  // Below 19 ticks a second the divisor no longer fits: the slowest rate then.
  const unsigned ticks = headerWord(song, kClockRateField);
  driver().setClockRate(static_cast<uint16_t>(ticks >= 19 ? kTimerClock / ticks : 65535));

  const unsigned count = headerWord(song, kInstrumentCountField);
  if (count > kMaxInstruments) {
    music.error = 400;
    return false;
  }
  const unsigned instruments = headerWord(song, kInstrumentBlockField);
  const Part table = partFrom(song, instruments);
  driver().setInstruments(table.data, table.size, static_cast<uint16_t>(count));

  const unsigned musicBlock = headerWord(song, kMusicBlockField);
  const Part notes = partFrom(song, musicBlock);
  if (!driver().play(notes.data, notes.size)) {
    music.error = 500;
    return false;
  }
  return true;
}

bool stopMusic() {
  if (!driverKnown()) return false;
  if (!driver().stop()) {
    music.error = 510;
    return false;
  }
  return true;
}

bool resetMusicDriver() {
  if (!driverKnown()) return false;
  if (!driver().reset()) {
    music.error = 110;
    return false;
  }
  return true;
}

bool freeSong(Song& song) {
  if (song.block == nullptr) {  // no such block: what DOS answers with error 9
    music.error = 300;
    return false;
  }
  song = Song{};
  return true;
}

void startSong(int n) {
  if (n < 1 || n > 3) {
    music.error = 200;
    reportMusicError();
  }
  music.currentSong = n;
  // A song that ended by itself is still loaded: it makes room for the new one.
  if (music.song.block != nullptr) freeSong(music.song);
  // Checked first: loading would overwrite why the driver is missing.
  if (!driverKnown()) reportMusicError();
  if (!loadSong(music.song, kSongFiles[n - 1])) reportMusicError();
  driver().transpose(0);
  if (!playSong(music.song)) reportMusicError();
}

void keepSongPlaying() {
  if (musicStatus.load() != 0 || music.song.block == nullptr) return;
  if (!playSong(music.song)) reportMusicError();
}

void stopSong() {
  if (musicStatus.load() == 0) {
    // Ended by itself: nothing to stop, but its memory goes back all the same.
    if (music.song.block != nullptr) freeSong(music.song);
    return;
  }
  if (!stopMusic() || !resetMusicDriver() || !freeSong(music.song)) reportMusicError();
}

void reportMusicError() {
  const char* text = musicErrorText(music.error);
  std::fprintf(stderr, " Error #%03u: %s\n", static_cast<unsigned>(music.error), text ? text : "");
  std::exit(music.error);
}

}  // namespace azmel
