#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "screen_model.h"

// The copy of a terminal's screen that one call leaves for the next: the
// terminal cannot be asked what its cells hold.

namespace murvan {

struct ShadowScreen {
  int rows = 0;
  int columns = 0;
  int cursor_row = 1;
  int cursor_column = 1;
  long session = 0;  // the terminal's session, so that a new login starts afresh
  std::vector<Cell> cells;
  // The terminal left a cursor query unanswered: later calls do not ask.
  bool silent = false;
  // The TERM under which the terminal answered a cursor query in this
  // session (empty if none): later calls under it may ask before terminfo is
  // read. Only names of letters, digits and ._+- are kept.
  std::string answered_term;
  // Which cells hold what the terminal shows (others' output is unknown);
  // empty when all do. A byte a cell (0 or 1): read and written on every call.
  std::vector<uint8_t> known;
};

// The folder for shadow files: $XDG_RUNTIME_DIR/murvan, else a private
// folder in the temporary directory; empty when neither is safe to use.
std::string shadow_folder();

// A TERM value the shadow can keep.
bool keepable_term(const std::string& term);

// Contents of a shadow file; false when it is damaged or of another size.
// With `like`, also false for another size or session than like's.
bool parse_shadow(const std::string& bytes, ShadowScreen& shadow,
                  const ShadowScreen* like = nullptr);
std::string format_shadow(const ShadowScreen& shadow);

// The Linux console's screen image (/dev/vcsaN: rows, columns, cursor
// column and row from 0, then a character and an attribute per cell); false
// unless it is whole and of this size.
bool parse_console_cells(const std::string& bytes, int rows, int columns, std::vector<Cell>& cells,
                         int& cursor_row, int& cursor_column);

// Reads and writes (atomically) a shadow file; false on any failure.
bool load_shadow(const std::string& path, ShadowScreen& shadow,
                 const ShadowScreen* like = nullptr);
bool save_shadow(const std::string& path, const ShadowScreen& shadow);

}  // namespace murvan
