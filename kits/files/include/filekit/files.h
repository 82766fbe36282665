#pragma once
#include <sys/types.h>

// File services of the programs: what DOS gave them for free (read a file, write one)
// plus what a Linux program owes its user (no hangs on FIFOs, no half-written saves,
// links and permissions kept, data found from anywhere).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace filekit {

enum class ReadStatus {
  ok,
  missing,      // no such file
  not_regular,  // a folder, FIFO, device or socket
  too_big,      // larger than the caller's cap
  unreadable,   // permission denied or an I/O error
};

struct ReadResult {
  ReadStatus status = ReadStatus::missing;
  std::string bytes;  // the whole file when status is ok
  bool ok() const { return status == ReadStatus::ok; }
};

// Reads a whole regular file of at most `cap` bytes. Opens without blocking, so
// a FIFO or device named by a user is refused instead of waited on.
ReadResult read_regular_file(const std::string& path, std::size_t cap);
// The same for a file the caller opened itself (with its own flags and checks);
// reads from the current offset and leaves `fd` open.
ReadResult read_open_file(int fd, std::size_t cap);

// What kind of thing a path names, without opening it.
enum class PathKind { missing, regular, other };
PathKind path_kind(const std::string& path);

// Creates the folders above `path` (mode 0700 for new ones, as per-user data wants).
bool make_parent_folders(const std::string& path);

// The file a save of `path` writes: the path with every symbolic link on it
// followed, as realpath gives it, and a missing last part (or a missing folder
// and what comes after it) kept as named. Nothing (errno EPERM) when a link on
// the way is another user's in a folder where anyone may make names (sticky and
// world-writable, as /tmp), unless that user owns the folder too: such a link
// may have been planted to make the save write over the caller's own files.
std::optional<std::string> path_to_save(const std::string& path);

// Writes `bytes` to `path` through a temporary file in the same folder (mkstemp,
// fsync, rename), so a reader sees the old file or the new one, never a mix. A
// link stays a link (its target is replaced, as path_to_save finds it, so a
// planted link is refused) and only a regular file or a missing one is
// replaced. The file gets `mode` when one is given; else an existing file keeps
// its permissions and a new one is the user's alone (0600). On failure errno
// says why. The temporary's name ends in ".tmp", which keeps one left by a
// killed save out of an install.
bool save_atomically(const std::string& path, std::string_view bytes,
                     std::optional<mode_t> mode = std::nullopt);

// Removes temporary files that save_atomically left beside `path` when a save
// was killed mid-way, if they are older than `min_age_seconds`.
void remove_stale_temporaries(const std::string& path, long min_age_seconds);

// Holds an exclusive lock on `path` for its lifetime, through the file
// PATH.lock beside it (the file itself cannot carry the lock, as a save
// replaces it), waiting while another process holds it. The lock file is
// removed at the release; held() is false when it could not be made.
class SaveLock {
 public:
  explicit SaveLock(const std::string& path);
  ~SaveLock();
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  std::string lock_path_;
  int fd_ = -1;
};

// Writes all of `bytes` to `fd`, retrying short writes and EINTR.
bool write_all(int fd, std::string_view bytes);

// A text for a message on the terminal: control bytes (below 32, 127) and bytes
// above 127 written as \xHH, so that a name read from a data file cannot send
// the terminal a sequence of its own.
std::string printable(std::string_view text);

// Makes the platform's path settings (VPC_INPUT, VPC_SHOTS, VPC_AUDIO) absolute,
// so that a later change of folder keeps them meaning what the user meant; an
// unset VPC_SHOTS becomes the current folder, where screenshots go by default.
void anchor_platform_paths();
// The same for one more variable naming a file: a relative value is taken from
// the current folder.
void anchor_path_variable(const char* name);

// The user's home: $HOME when it is absolute (a relative one is ignored, as the
// desktop's rules say), else the password database's; empty when neither has one.
std::string home_folder();

// The folder the program's own file lives in; empty when it cannot be told.
std::string own_folder();

// Data files are read from the current folder; when `marker` is not there, moves
// into the folder the program's own file lives in, or, for an installed program,
// into the data folder configured at build time relative to that folder
// (libexec/tandrell-disk -> share/tandrell-disk). Returns whether `marker` is
// readable afterwards; when it is found nowhere, the current folder stays.
bool enter_data_folder(const char* marker);

}  // namespace filekit
