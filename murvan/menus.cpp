/*
 * Asks the user for a key or a menu item and turns the choice into a number. ask_command and
 * menu_command take the quoted strings out of the command tail and pass them to the plain or the
 * windowed version; window_menu puts run_menu inside a window, while window_ask has a key loop of
 * its own. Answers count from 1, 0 stands for an empty menu or undefined colours, and input that
 * ends gives no_answer(). The current colours are shared state: ask_key and run_menu put back
 * those they found.
 */
#include "menus.h"

#include <algorithm>
#include <vector>

#include "colour_names.h"
#include "console.h"
#include "string_primitives.h"
#include "window.h"

namespace murvan {
namespace {

const std::string kQuote = "\"";
const std::string kDownArrow{'\0', 'P'};
const std::string kUpArrow{'\0', 'H'};
const std::string kEnter = "\r";
constexpr char kPad = '\xFF';  // a blank glyph, so the bar is as wide on every item

// Position of key in the allowed keys. An empty allowed-keys string accepts
// any key, as no key could ever match it.
int allowed_position(const std::string& allowed_upper, const std::string& key) {
  if (allowed_upper.empty()) return 1;
  return find_from(1, allowed_upper, key);
}

// The first empty slot ends the list, so later items are not counted, and width is the widest of
// those before it.
int count_items(const MenuItems& items, int& width) {
  int n = 0;
  width = 0;
  while (n < kMenuSlots && !items[static_cast<size_t>(n)].empty()) {
    width = std::max(width, static_cast<int>(items[static_cast<size_t>(n)].size()));
    ++n;
  }
  return n;
}

}  // namespace

int ask_key(const std::string& prompt, const std::string& allowed, int fg, int bg) {
  const Colours remembered = current_colours();
  // Both colours 0 means none were given, so black on black cannot be asked for.
  if (fg + bg == 0) fg = 13;
  set_colour(fg, bg);
  const std::string a = upper(allowed);
  // A prompt too long for the line starts at column 1 and wraps.
  locate(kKeep, std::max(1, (screen_columns() - static_cast<int>(prompt.size())) / 2 - 1));
  write_text(prompt);
  write_text(" ");
  std::string k;
  int pos = 0;
  do {
    k = upper(read_char());
    if (k.empty() && input_ended()) {
      set_colour(remembered.fg, remembered.bg);
      write_line("");
      return no_answer();
    }
    // The answer is the key's place in the allowed keys: with "YN", n gives 2. Other keys give 0
    // and the loop reads on.
    pos = allowed_position(a, k);
  } while (pos == 0);
  set_colour(remembered.fg, remembered.bg);
  write_line(k);
  return pos;
}

int window_ask(const std::string& prompt, const std::string& allowed, int column, int row, int fg,
               int bg) {
  const std::string a = upper(allowed);
  open_window({prompt}, {column, row, fg, bg});
  int pos = 0;
  do {
    const std::string k = upper(read_char());
    if (k.empty() && input_ended()) break;
    pos = allowed_position(a, k);
  } while (pos == 0);
  close_window();
  // pos is still 0 only when the input ended before an allowed key came.
  return pos == 0 ? no_answer() : pos;
}

int run_menu(const MenuItems& items, MenuLook look, int first, bool* stopped) {
  // The place as the caller asked for it. lay_out overwrites row and column through the
  // references, and after a resize it must start again from the request, not from the last result.
  const MenuLook asked = look;
  int &column = look.column, &row = look.row, &fg = look.fg, &bg = look.bg;
  int &highlight_fg = look.highlight_fg, &highlight_bg = look.highlight_bg;
  const Colours remembered = current_colours();
  int width = 0;
  const int n = count_items(items, width);
  if (n == 0) return 0;
  const bool mouse = mouse_reset();
  auto lay_out = [&] {
    const int rows = screen_rows();
    row = asked.row;
    column = asked.column;
    if (row <= 0) row = (rows - n) / 2;
    // Keeps the row below the menu on the screen: 5 items asked for at row 22 of 25 move up to row
    // 20 and end on row 24. A menu taller than the screen starts at row 1.
    if (row + n > rows) row = rows - n;
    if (column <= 0) column = (screen_columns() - width) / 2;
    row = std::max(row, 1);
    column = std::max(column, 1);
  };
  lay_out();
  if (fg + bg == 0) fg = 15;
  if (highlight_fg + highlight_bg == 0) highlight_bg = 7;

  auto draw = [&](int j, int f, int b) {
    set_colour(f, b);
    locate(row + j - 1, column);
    write_text(items[static_cast<size_t>(j - 1)]);
  };
  for (int j = 1; j <= n; ++j) draw(j, fg, bg);
  int sel = std::clamp(first, 1, n);
  for (;;) {
    draw(sel, highlight_fg, highlight_bg);
    std::string k;
    for (;;) {
      k = poll_key();
      if (k.empty() && console().resized()) {
        // A caller that passes stopped redraws its own surroundings, so it gets the current item
        // back and calls again; otherwise the menu lays itself out anew here.
        if (stopped) {
          *stopped = true;
          set_colour(remembered.fg, remembered.bg);
          return sel;
        }
        lay_out();
        for (int j = 1; j <= n; ++j) draw(j, fg, bg);
        draw(sel, highlight_fg, highlight_bg);
        continue;
      }
      // The pointer works as a joystick: rows 11 to 15 are neutral, and leaving them counts as one
      // arrow key and puts the pointer back on row 13. Buttons are tested last, so a click wins
      // over a movement or a key from the same pass.
      if (mouse) {
        if (mouse_row() > 15) {
          mouse_move_to(20, 13);
          k = kDownArrow;
        }
        if (mouse_row() < 11) {
          mouse_move_to(20, 13);
          k = kUpArrow;
        }
        if (mouse_left_down() || mouse_right_down()) {
          k = kEnter;
          // A terminal shows its own pointer: a click on an item is that item.
          int r = 0, c = 0;
          if (console().mouse_clicked_at(r, c) && r >= row && r < row + n && c >= column &&
              c < column + width && r - row + 1 != sel) {
            draw(sel, fg, bg);
            sel = r - row + 1;
            draw(sel, highlight_fg, highlight_bg);
          }
        }
      }
      // Input that has ended can bring no choice at all.
      if (k.empty() && input_ended()) {
        set_colour(remembered.fg, remembered.bg);
        return no_answer();
      }
      if (!k.empty()) break;
      idle();
    }
    if (k == kEnter) break;
    draw(sel, fg, bg);
    if (k == kDownArrow) {
      // Wraps round: with 5 items, 5 goes to 1 and 3 goes to 4.
      sel = sel % n + 1;
    } else if (k == kUpArrow) {
      sel = sel == 1 ? n : sel - 1;
    } else if (k.size() == 1) {
      const char key = upper(k)[0];
      const int start = sel;
      // The search starts after the current item, so typing the same letter again steps through
      // the items that begin with it. Without a match it comes back round to start.
      do {
        sel = sel % n + 1;
      } while (upper(trim_left(items[static_cast<size_t>(sel - 1)]))[0] != key && sel != start);
    }
  }
  // Returns only once both buttons are up or the input has ended, so the press that chose the item
  // is not still down for the caller.
  if (mouse) {
    while ((mouse_left_down() || mouse_right_down()) && !input_ended()) idle();
  }
  set_colour(remembered.fg, remembered.bg);
  return sel;
}

int window_menu(const MenuItems& items, MenuLook look) {
  const int saved_row = cursor_row(), saved_column = cursor_column();
  int width = 0;
  const int n = count_items(items, width);
  int wc = 0, wr = 0;
  // The window's place for the screen's size now.
  auto place_window = [&] {
    const int columns = screen_columns(), rows = screen_rows();
    wc = look.column == 0 ? (columns - width) / 2 : look.column;
    wr = look.row == 0 ? (rows - n) / 2 : look.row;
    // With 80 columns and a width of 20, column 60 is moved to 56; with 25 rows and 10 items, row
    // 20 is moved to 14.
    if (width + wc > columns - 5) wc = columns - 4 - width;
    if (n + wr > rows - 1) wr = rows - 1 - n;
  };
  place_window();
  const std::vector<std::string> lines(items.begin(), items.end());
  int answer = 1;
  for (bool resized = true; resized;) {
    resized = false;
    const WindowPlace place = open_window(lines, {wc, wr, look.fg, look.bg});
    // answer doubles as the item to start on: 1 at first, then the item run_menu stood on when the
    // size changed.
    answer = run_menu(
        items,
        {place.column + 2, place.row + 1, place.fg, place.bg, look.highlight_fg, look.highlight_bg},
        answer, &resized);
    // A new size: opened again in its new place, on the same item.
    if (resized) place_window();
  }
  close_window();
  locate(saved_row, saved_column);
  return answer;
}

int parse_menu_items(const std::string& raw, int max_length, MenuItems& items) {
  items.fill({});
  int p = find(raw, kQuote);
  int n = 0;
  // Items past the tenth are ignored; an unpaired last quote runs to the end
  // of the line and ends the list.
  bool at_end = false;
  // Positions count from 1, and 0 means not found. In "Yes" "No" the first item has p = 2 and q =
  // 5, so 3 characters; the next opening quote is at 7.
  do {
    ++p;
    const int q = find_from(p, raw, kQuote);
    items[static_cast<size_t>(n++)] = left(substring(raw, p, q - p), max_length);
    at_end = q == 0;
    if (at_end) break;
    p = find_from(q + 1, raw, kQuote);
  } while (p != 0 && n < kMenuSlots);
  // The cap stays; the user is told what it left out.
  std::string dropped;
  // Goes on from the opening quote of the eleventh item, only to collect the names for the note.
  for (; p != 0 && !at_end; p = find_from(p + 1, raw, kQuote)) {
    ++p;
    const int q = find_from(p, raw, kQuote);
    dropped += (dropped.empty() ? "\"" : ", \"") +
               (q > 0 ? substring(raw, p, q - p) : raw.substr(static_cast<size_t>(p - 1))) + "\"";
    if (q == 0) break;
    p = q;
  }
  if (!dropped.empty()) console().note("a menu shows ten items at most; not shown: " + dropped);
  size_t width = 0;
  for (const std::string& item : items) width = std::max(width, item.size());
  // Empty slots must stay empty, as count_items takes the first of them for the end of the list.
  for (std::string& item : items)
    if (!item.empty()) item.resize(width, kPad);
  return n;
}

int ask_command(const CommandTail& tail, bool in_window) {
  const Quoted prompt = first_quoted(tail.raw);
  const int p = find_from(prompt.close, tail.raw, ",");
  // Without a second quoted string there are no allowed keys: any key answers.
  const int second_quote =
      prompt.close > 0 ? find_from((p > 0 ? p : prompt.close) + 1, tail.raw, kQuote) : 0;
  std::string allowed;
  int c2 = 0;
  if (second_quote > 0) {
    const int open2 = second_quote + 1;
    c2 = find_from(open2, tail.raw, kQuote);
    allowed = substring(tail.raw, open2, c2 - open2);
  }
  int fg = 0, bg = 0;
  if (!split_colour_pair(tail.raw, c2, 0, 0, fg, bg)) {
    undefined_colour();
    return 0;
  }
  // ask_key restores the colours it finds, so this is the colour its echo of the answer is written
  // in.
  set_colour(15);
  const int answer = in_window ? window_ask(prompt.text, allowed, 0, 0, fg, bg)
                               : ask_key(prompt.text, allowed, fg, bg);
  set_colour(7, 0);
  return answer;
}

int menu_command(const CommandTail& tail, bool in_window) {
  MenuItems items;
  const int columns = screen_columns();
  const int n = parse_menu_items(tail.raw, in_window ? std::max(columns - 4, 1) : columns, items);
  int answer = 0;
  if (in_window) {
    answer = window_menu(items, {});
  } else {
    const int row0 = cursor_row();
    answer = run_menu(items, {.row = row0});
    // Read again, as the size may have changed while the menu was up. With 3 items from row 5 the
    // cursor goes to row 9, which leaves row 8 free; too near the bottom, it goes to the last row
    // but one and a line end follows.
    const int rows = screen_rows();
    if (n + row0 + 1 < rows) {
      locate(n + row0 + 1, 1);
    } else {
      locate(rows - 1, 1);
      write_line("");
    }
  }
  set_colour(7, 0);
  return answer;
}

}  // namespace murvan
