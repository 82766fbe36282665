#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace kelvo {

// The ten-place high-score table and its per-user file.

inline constexpr int kHighScoreCount = 10;
inline constexpr int kHighScoreNameLength = 20;
// A line of the file is read up to this many characters.
inline constexpr int kHighScoreLineLength = 80;

// Scores are kept 32 bits wide, as the game counts them, so that no score
// above 32767 is cut or wraps; the file's text format holds them unchanged.
struct HighScore {
  char name[kHighScoreNameLength + 1];
  int32_t score;
};

struct ScoreBoard {
  HighScore highScores[kHighScoreCount] = {};
  // Set by loadHighScores whatever the file held; shutdown saves only then.
  bool highScoresLoaded = false;
  // The file is a regular one, or there is none yet: saves may write it.
  bool keep = false;
  // The table came from the file (there was one), or the last save wrote it.
  bool fromFile = false;
  // The table as the file gave it (or the last save left it): what is in
  // highScores and not here was entered in this session.
  HighScore asLoaded[kHighScoreCount] = {};
  // The player emptied the table (R) since: a save empties the file's too.
  bool cleared = false;
};
extern ScoreBoard scoreBoard;

void setDefaultHighScores();
// Fills table from the file's text: true when the first ten lines are all
// good. Otherwise false, and table holds the good ones among the first ten
// lines in their order, the places left empty, or the default table when no
// line was good.
bool parseHighScores(const char* text, size_t size, HighScore table[kHighScoreCount]);
// The file's text of the table: ten lines of "%-20s %d\n".
std::string formatHighScores(const HighScore table[kHighScoreCount]);
// KELVO_SCORE_FILE, else $XDG_DATA_HOME/kelvo/ZUBSCORE.DAT, else
// ~/.local/share/kelvo/ZUBSCORE.DAT; empty when there is no home at all.
std::string highScoreFilePath();

// A file that is not a regular one (a device, a FIFO, a folder) or cannot be
// read is neither used nor written: said once on stderr, the session plays
// with the default table. So is one that only another user's link in a shared
// folder leads to (filekit::path_to_save refuses it).
void loadHighScores();
// Saves the entries of this session: under a lock beside the file, the file is
// read again (another kelvo may have saved meanwhile) and the new entries are
// put into its table, which becomes this session's. Only a changed table is
// written, through a temporary file and a rename, its folder created;
// temporaries of killed saves go first, and a damaged file is first kept as
// NAME.bad. A failure leaves the old file as it was and is silent.
void saveHighScores();
void showHighScores();
void clearHighScores();
// Moves the lower entries down and puts newScore in with an empty name: its
// place (0 to 9), or -1 when it is not above the tenth entry.
int insertHighScore(int32_t newScore);
// The name entry after a game, with the keyboard handler removed.
void enterHighScore(int32_t newScore);
// The high-score page of the title menu (key S); R empties the table.
void highScorePage();

}  // namespace kelvo
