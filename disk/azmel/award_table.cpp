/*
 * Turns a text table of film awards into fixed-length records and counts the records in existing
 * data. compileAwardTable cuts the table into lines and passes them to a Compiler, which gathers
 * one ceremony at a time in block_. The next "ceremony" line, or finish() after the last line,
 * checks that block and appends it to the records. The first error stops the work and leaves its
 * message in error; ceremonies completed before it remain in records.
 */
#include "award_table.h"

#include <array>
#include <cstddef>

namespace {

constexpr int kFields = 20;
// The 20 fields and the separator line.
constexpr int kLines = 21;
constexpr const char* kEol = "\r\n";
constexpr const char* kSeparator = "--------";

// Field positions in a record, in file order.
enum Field {
  // Each winner's film must directly follow the winner, because entry() stores it at at + 1.
  // kCapacity and kFieldName are indexed in this same order.
  year, actor, actorFilm, actorTie, actorTieFilm, actress, actressFilm, actressTie,
  actressTieFilm, supportingActor, supportingActorFilm, supportingActress,
  supportingActressFilm, director, directorFilm, directorTie, directorTieFilm, picture, song,
  songFilm
};
// The longest text allowed, in characters: an actor's name of 20 passes and one of 21 is refused.
constexpr std::array<std::size_t, kFields> kCapacity = {7,  20, 32, 20, 32, 20, 32, 20, 32, 20,
                                                        32, 20, 32, 20, 32, 20, 32, 32, 36, 39};
constexpr const char* kFieldName[kFields] = {
    "year",  "name", "film", "name", "film", "name", "film",  "name", "film", "name",
    "film",  "name", "film", "name", "film", "name", "film",  "title", "song title",
    "song's film"};

struct Award {
  const char* key;
  Field first;      // the winner's field (or the title's, for picture)
  Field tie;        // the second winner's field, or the same as first when there is none
  bool withFilm;    // "Winner | Film" rather than a title alone
};
// Where first and tie are equal, a second line for the award is an error; director, actor and
// actress take two.
constexpr Award kAwards[] = {
    {"picture", picture, picture, false},
    {"director", director, directorTie, true},
    {"actor", actor, actorTie, true},
    {"actress", actress, actressTie, true},
    {"supporting-actor", supportingActor, supportingActor, true},
    {"supporting-actress", supportingActress, supportingActress, true},
    {"song", song, song, true},
};

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Bytes above 0x7e are refused whether char is signed or not, as they are then either negative or
// too large. A tab inside the text is refused too.
bool plainText(std::string_view s) {
  for (char c : s) {
    if (c < 0x20 || c > 0x7e) return false;
  }
  return true;
}

struct Block {
  int ceremony = 0;
  int line = 0;  // the table line of its "ceremony" header
  std::array<std::string, kFields> fields;
  std::array<bool, kFields> set{};
};

class Compiler {
 public:
  Compiler(int firstCeremony, std::string& records, std::string& error)
      : next_(firstCeremony), records_(records), error_(error) {}

  bool line(int number, std::string_view text) {
    line_ = number;
    // Cut before the character check, so a comment may hold any bytes; it also means that no name
    // can contain '#'.
    if (std::size_t hash = text.find('#'); hash != std::string_view::npos) text = text.substr(0, hash);
    text = trim(text);
    if (text.empty()) return true;
    if (!plainText(text)) return fail("only plain printable ASCII characters may be used");
    std::size_t gap = text.find_first_of(" \t");
    const std::string_view key = text.substr(0, gap);
    const std::string_view rest = gap == std::string_view::npos ? "" : trim(text.substr(gap));
    if (key == "ceremony") return header(rest);
    if (!open_) return fail("an award before the first \"ceremony\" line");
    for (const Award& award : kAwards) {
      if (key == award.key) return entry(award, rest);
    }
    return fail("unknown award \"" + std::string(key) + "\"");
  }

  bool finish() {
    if (!open_) {
      error_ = "no ceremony in the table";
      return false;
    }
    return close();
  }

 private:
  bool fail(const std::string& message) {
    error_ = "line " + std::to_string(line_) + ": " + message;
    return false;
  }

  bool header(std::string_view rest) {
    // The previous ceremony is closed first, so an award it lacks is reported before anything
    // wrong with this line.
    if (open_ && !close()) return false;
    const std::size_t gap = rest.find_first_of(" \t");
    const std::string number(rest.substr(0, gap));
    const std::string_view yearText = gap == std::string_view::npos ? "" : trim(rest.substr(gap));
    // Compared as text, so the number must be written plainly: 70 matches, 070 does not.
    // Ceremonies must follow one another without gaps from firstCeremony.
    if (number != std::to_string(next_)) {
      return fail("expected \"ceremony " + std::to_string(next_) + " YEAR\"");
    }
    if (yearText.empty() || yearText.find_first_of(" \t") != std::string_view::npos) {
      return fail("the ceremony needs one year");
    }
    // A fresh block keeps a tie from the last ceremony out of this one.
    block_ = Block{};
    block_.ceremony = next_++;
    block_.line = line_;
    open_ = true;
    return put(year, yearText);
  }

  bool entry(const Award& award, std::string_view rest) {
    Field at = award.first;
    // The first line for an award fills its main field and the second its tie field; a third is
    // refused.
    if (block_.set[at]) {
      if (award.tie == award.first || block_.set[award.tie]) {
        return fail(std::string("too many \"") + award.key + "\" lines");
      }
      at = award.tie;
    }
    if (!award.withFilm) {
      if (rest.find('|') != std::string_view::npos) return fail("a picture is a title alone");
      return put(at, rest);
    }
    const std::size_t bar = rest.find('|');
    if (bar == std::string_view::npos || rest.find('|', bar + 1) != std::string_view::npos) {
      return fail(std::string("\"") + award.key + "\" needs \"" +
                  (award.first == song ? "Title" : "Winner") + " | Film\"");
    }
    // If the winner is refused the film is not tried, so error keeps the first message.
    return put(at, trim(rest.substr(0, bar))) &&
           put(static_cast<Field>(at + 1), trim(rest.substr(bar + 1)));
  }

  bool put(Field field, std::string_view text) {
    if (text.empty()) return fail(std::string("an empty ") + kFieldName[field]);
    // "z" is the file's mark for an award not given; no winner may read as one.
    if (text == "z") return fail("\"z\" cannot be a winner");
    if (text.size() > kCapacity[field]) {
      return fail(std::string("the ") + kFieldName[field] + " \"" + std::string(text) + "\" is " +
                  std::to_string(text.size()) + " characters, more than its " +
                  std::to_string(kCapacity[field]) + "; shorten it");
    }
    block_.fields[field] = std::string(text);
    block_.set[field] = true;
    return true;
  }

  bool close() {
    open_ = false;
    for (const Award& award : kAwards) {
      if (!block_.set[award.first]) {
        // The error should point at the ceremony's own header, not at the line that closed it.
        line_ = block_.line;
        return fail("ceremony " + std::to_string(block_.ceremony) + " has no \"" + award.key +
                    "\" line");
      }
    }
    for (int f = 0; f < kFields; ++f) {
      // After the check above, only tie fields can be unset; a ceremony without ties gets six "z"
      // lines.
      records_ += block_.set[f] ? block_.fields[f] : std::string("z");
      records_ += kEol;
    }
    records_ += std::string(kSeparator) + kEol;
    return true;
  }

  int next_;
  std::string& records_;
  std::string& error_;
  Block block_;
  bool open_ = false;
  int line_ = 0;
};

}  // namespace

// Checks line ends and the line count, not the contents: 42 lines give 2, 43 give -1, and empty
// data gives 0. A last line without "\r\n" also gives -1.
int countAwardRecords(std::string_view database) {
  int lines = 0;
  std::size_t pos = 0;
  while (pos < database.size()) {
    const std::size_t end = database.find('\n', pos);
    if (end == std::string_view::npos || end == pos || database[end - 1] != '\r') return -1;
    ++lines;
    pos = end + 1;
  }
  return lines % kLines == 0 ? lines / kLines : -1;
}

bool compileAwardTable(std::string_view table, int firstCeremony, std::string& records,
                       std::string& error) {
  records.clear();
  Compiler compiler(firstCeremony, records, error);
  int number = 0;
  std::size_t pos = 0;
  while (pos < table.size()) {
    std::size_t end = table.find('\n', pos);
    // The last line may lack a newline; pos then passes the end and the loop stops.
    if (end == std::string_view::npos) end = table.size();
    std::string_view text = table.substr(pos, end - pos);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    pos = end + 1;
    // Blank and comment lines are counted too, so that messages give the line number an editor
    // shows.
    if (!compiler.line(++number, text)) return false;
  }
  return compiler.finish();
}
