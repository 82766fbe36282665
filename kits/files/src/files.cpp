/*
 * Implements the file services: bounded reads, saves that replace a file in one step, a lock
 * between processes, and the search for data and home folders. Reads go through read_open_file,
 * which judges the opened descriptor. save_atomically and remove_stale_temporaries both resolve
 * their path with path_to_save first, so they work in the same folder even when the path is a
 * link. The anchor functions have to run before enter_data_folder, which may change the current
 * folder that relative paths depend on.
 */
#include "filekit/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#ifndef FILEKIT_DATA_FROM_PROGRAM
// With this default the second folder tried by enter_data_folder is the program's own folder
// again.
#define FILEKIT_DATA_FROM_PROGRAM "."
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace filekit {

namespace {

// Gives "." for a bare name and "/" for a file in the root, so the result can always be opened as
// a folder: "a" gives ".", "/a" gives "/", "/b/a" gives "/b".
std::string folder_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

constexpr std::string_view kTemporaryEnd = ".tmp";

// mkstemp's six random characters after the file's own name and a dot, then
// ".tmp" (saves of earlier versions left them without it).
bool is_temporary_of(std::string candidate, const std::string& name) {
  // For the name game.sav, of 8 characters, game.sav.Ab12Cd.tmp has 8 + 7 + 4 = 19 and is cut to
  // 15 here. A name without the ending goes on to the same checks uncut.
  if (candidate.size() == name.size() + 7 + kTemporaryEnd.size() &&
      candidate.compare(name.size() + 7, kTemporaryEnd.size(), kTemporaryEnd) == 0)
    candidate.resize(name.size() + 7);
  if (candidate.size() != name.size() + 7) return false;
  if (candidate.compare(0, name.size(), name) != 0 || candidate[name.size()] != '.') return false;
  for (size_t i = name.size() + 1; i < candidate.size(); ++i) {
    const char c = candidate[i];
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!alnum) return false;
  }
  return true;
}

}  // namespace

ReadResult read_regular_file(const std::string& path, std::size_t cap) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    ReadResult result;
    // Opening a socket fails with ENXIO. A folder does open for reading, and read_open_file then
    // refuses it by its type.
    result.status = errno == ENOENT || errno == ENOTDIR ? ReadStatus::missing
                    : errno == ENXIO                    ? ReadStatus::not_regular
                                                        : ReadStatus::unreadable;
    return result;
  }
  ReadResult result = read_open_file(fd, cap);
  close(fd);
  return result;
}

ReadResult read_open_file(int fd, std::size_t cap) {
  ReadResult result;
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    result.status = ReadStatus::unreadable;
    return result;
  }
  // Checked on the descriptor and not on the path, so the type belongs to the very file that is
  // read, even if the name is given to another one meanwhile.
  if (!S_ISREG(st.st_mode)) {
    result.status = ReadStatus::not_regular;
    return result;
  }
  if (static_cast<unsigned long long>(st.st_size) > cap) {
    result.status = ReadStatus::too_big;
    return result;
  }
  result.bytes.resize(static_cast<size_t>(st.st_size));
  size_t have = 0;
  // The size may change under us: read until end of file, never past the cap.
  for (;;) {
    if (have == result.bytes.size()) {
      // The buffer is full at the cap, so one more byte is asked for: end of file means the
      // content fits exactly, anything else refuses it.
      if (result.bytes.size() >= cap) {
        char probe;
        const ssize_t more = read(fd, &probe, 1);
        result.status = more == 0 ? ReadStatus::ok : ReadStatus::too_big;
        if (more != 0) result.bytes.clear();
        return result;
      }
      // Room past the expected size lets the next read meet end of file. A 10-byte file with a cap
      // of 100 fills its 10 bytes, grows to 100, reads 0 and is cut back to 10.
      result.bytes.resize(std::min(cap, result.bytes.size() + 4096));
    }
    const ssize_t n = read(fd, result.bytes.data() + have, result.bytes.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.bytes.clear();
      result.status = ReadStatus::unreadable;
      return result;
    }
    if (n == 0) break;
    have += static_cast<size_t>(n);
  }
  result.bytes.resize(have);
  result.status = ReadStatus::ok;
  return result;
}

PathKind path_kind(const std::string& path) {
  struct stat st {};
  // Follows links, so a link to a regular file is regular and a dangling one is missing. Every
  // other failure of stat counts as missing too.
  if (stat(path.c_str(), &st) != 0) return PathKind::missing;
  return S_ISREG(st.st_mode) ? PathKind::regular : PathKind::other;
}

bool make_parent_folders(const std::string& path) {
  // Starts at 1 to pass over the root's slash. For /a/b/c.ini it makes /a and then /a/b; the last
  // part is never made. EEXIST is accepted because most folders are usually there already.
  for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1)) {
    const std::string folder = path.substr(0, at);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes counts as failure, since trying again could loop without end.
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

std::string printable(std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (const char c : text) {
    // A plain char may be negative above 127, which would break both the comparison and the index
    // into kHex. Byte 27 gives 1 and 11, written as \x1b.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte < 127) {
      out += c;
    } else {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
  return out;
}

std::optional<std::string> path_to_save(const std::string& given) {
  if (given.empty()) {
    errno = ENOENT;
    return std::nullopt;
  }
  // Resolved so far, without its trailing slash: empty is the root.
  std::string done;
  if (given[0] != '/') {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd) == nullptr) return std::nullopt;
    done = cwd;
    if (done == "/") done.clear();
  }
  // The parts still to walk, the next one last.
  std::vector<std::string> rest;
  // Adds the parts in reverse, so that the next one is at the back and the target of a link is
  // walked before what followed the link. Empty parts from doubled slashes are skipped.
  auto push_parts = [&rest](const std::string& text) {
    std::vector<std::string> parts;
    for (size_t at = 0; at <= text.size();) {
      const size_t slash = std::min(text.find('/', at), text.size());
      if (slash > at) parts.push_back(text.substr(at, slash - at));
      at = slash + 1;
    }
    rest.insert(rest.end(), parts.rbegin(), parts.rend());
  };
  push_parts(given);
  int links = 0;
  while (!rest.empty()) {
    const std::string part = rest.back();
    rest.pop_back();
    if (part == ".") continue;
    if (part == "..") {
      // Everything in done is already resolved, so this steps to the real parent, as the kernel
      // would, and not back over a link's name: /a/b becomes /a, and the root stays the root.
      done.resize(done.rfind('/') == std::string::npos ? 0 : done.rfind('/'));
      continue;
    }
    const std::string next = done + "/" + part;
    struct stat st {};
    if (lstat(next.c_str(), &st) != 0) {
      // Not there yet: the save makes it, as named.
      done = next;
      for (auto it = rest.rbegin(); it != rest.rend(); ++it) done += "/" + *it;
      return done;
    }
    if (!S_ISLNK(st.st_mode)) {
      done = next;
      continue;
    }
    // Ends the walk for links that lead back to themselves, which would otherwise refill rest for
    // ever.
    if (++links > 40) {
      errno = ELOOP;
      return std::nullopt;
    }
    // The rule the kernel applies when asked to (fs.protected_symlinks), which
    // a save resolving the link itself would otherwise pass by.
    if (st.st_uid != geteuid()) {
      struct stat folder {};
      const std::string folder_path = done.empty() ? "/" : done;
      if (stat(folder_path.c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) != 0 &&
          (folder.st_mode & S_IWOTH) != 0 && folder.st_uid != st.st_uid) {
        errno = EPERM;
        return std::nullopt;
      }
    }
    std::string target(PATH_MAX, '\0');
    const ssize_t n = readlink(next.c_str(), target.data(), target.size());
    // readlink cuts a long target without saying so, so a full buffer is treated as too long. It
    // also adds no final zero, hence the resize to n below.
    if (n <= 0 || static_cast<size_t>(n) >= target.size()) {
      if (n >= 0) errno = ENAMETOOLONG;
      return std::nullopt;
    }
    target.resize(static_cast<size_t>(n));
    // An absolute target starts again at the root. A relative one continues from done, still the
    // folder that holds the link: /a/l pointing to ../b/f leads to /b/f.
    if (target[0] == '/') done.clear();
    push_parts(target);
  }
  return done.empty() ? "/" : done;
}

bool save_atomically(const std::string& given, std::string_view bytes, std::optional<mode_t> mode) {
  // A link to the file stays a link: the file it points to is replaced.
  const std::optional<std::string> resolved = path_to_save(given);
  if (!resolved) return false;
  const std::string& path = *resolved;
  struct stat old {};
  const bool existed = stat(path.c_str(), &old) == 0;
  if (existed && !S_ISREG(old.st_mode)) {
    errno = S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
    return false;
  }
  // In the same folder as the file, because rename cannot move a file from one file system to
  // another.
  std::string temp = path + ".XXXXXX" + std::string(kTemporaryEnd);
  const int fd = mkstemps(temp.data(), static_cast<int>(kTemporaryEnd.size()));
  if (fd < 0) return false;
  bool written = true;
  // A mode the caller asked for must be set or the save fails. Carrying over the old permissions
  // is only attempted, and a failure there does not stop the save.
  if (mode)
    written = fchmod(fd, *mode) == 0;
  else if (existed)
    fchmod(fd, old.st_mode & 07777);
  // The data is forced to disk before the rename; otherwise a crash could leave the final name on
  // a file whose content never arrived.
  written = written && write_all(fd, bytes) && fsync(fd) == 0;
  // Kept now, as close and unlink below can overwrite errno before the caller reads it.
  int why = errno;
  // Some file systems report a failed write only at close, so the old file is not replaced until
  // that has succeeded.
  if (close(fd) != 0 && written) {
    written = false;
    why = errno;
  }
  if (written && std::rename(temp.c_str(), path.c_str()) != 0) {
    written = false;
    why = errno;
  }
  if (!written) {
    unlink(temp.c_str());
    errno = why;
    return false;
  }
#ifdef __EMSCRIPTEN__
  // In the browser a file lasts only once the page hands it to its store.
  EM_ASM({ if (Module.vpcSaved) Module.vpcSaved(UTF8ToString($0)); }, path.c_str());
#endif
  return true;
}

void remove_stale_temporaries(const std::string& given, long min_age_seconds) {
  const std::optional<std::string> resolved = path_to_save(given);
  if (!resolved) return;
  const std::string& path = *resolved;
  const std::string folder = folder_of(path);
  const std::string name = name_of(path);
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  const time_t now = std::time(nullptr);
  while (const dirent* entry = readdir(dir)) {
    if (!is_temporary_of(entry->d_name, name)) continue;
    const std::string candidate = folder + "/" + entry->d_name;
    struct stat st {};
    // lstat looks at the entry itself, so a link with a matching name is left alone.
    if (lstat(candidate.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    // Spares the temporary of a save that may still be running in another process: with a minimum
    // of 3600, one written ten minutes ago stays.
    if (now - st.st_mtime < min_age_seconds) continue;
    unlink(candidate.c_str());
  }
  closedir(dir);
}

SaveLock::SaveLock(const std::string& path) : lock_path_(path + ".lock") {
  // Whoever releases the lock removes its file, so the file locked may be gone
  // from its name by the time the lock is granted: then again with a new one.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const int fd =
        open(lock_path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) return;
    int locked;
    while ((locked = flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    // The lock is good only if the name still leads to the locked file. If the holder removed it
    // while this process waited, a third process may already have locked a new file of that name,
    // and both would believe they hold the lock.
    struct stat held {};
    struct stat named {};
    if (locked == 0 && fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
        lstat(lock_path_.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino) {
      fd_ = fd;
      return;
    }
    close(fd);
    // A failed flock is final; only a file that was replaced is worth another attempt. After
    // either this or 100 attempts fd_ stays -1 and held() is false.
    if (locked != 0) return;
  }
}

SaveLock::~SaveLock() {
  if (fd_ < 0) return;
  // Removed while still locked. Closing first would let a waiting process take the lock and then
  // lose its file's name to this unlink, so that another could lock a new file beside it.
  unlink(lock_path_.c_str());
  close(fd_);
}

namespace {

void anchor_in(const char* name, const std::string& cwd) {
  const char* value = std::getenv(name);
  // Unset and empty values are left alone, so an empty setting is not turned into the current
  // folder.
  if (value == nullptr || value[0] == '\0' || value[0] == '/') return;
  const std::string absolute = cwd + "/" + value;
  setenv(name, absolute.c_str(), 1);
}

}  // namespace

void anchor_platform_paths() {
  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof cwd) == nullptr) return;
  // Unset, screenshots go to the current folder: the one the user started in.
  if (std::getenv("VPC_SHOTS") == nullptr) setenv("VPC_SHOTS", cwd, 1);
  for (const char* name : {"VPC_INPUT", "VPC_SHOTS", "VPC_AUDIO"}) anchor_in(name, cwd);
}

void anchor_path_variable(const char* name) {
  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof cwd) != nullptr) anchor_in(name, cwd);
}

std::string home_folder() {
  if (const char* h = std::getenv("HOME"); h != nullptr && h[0] == '/') return h;
  const passwd* pw = getpwuid(getuid());
  return pw != nullptr && pw->pw_dir != nullptr && pw->pw_dir[0] == '/' ? pw->pw_dir : "";
}

std::string own_folder() {
  char exe[PATH_MAX];
  // One byte is held back for the zero that readlink does not write.
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return "";
  exe[n] = '\0';
  char* slash = std::strrchr(exe, '/');
  if (slash == nullptr) return "";
  *slash = '\0';
  // A program in the root leaves an empty string once its only slash is cut, so the root is named
  // outright.
  return exe[0] != '\0' ? exe : "/";
}

bool enter_data_folder(const char* marker) {
  if (access(marker, R_OK) == 0) return true;
  const std::string own = own_folder();
  if (own.empty()) return false;
  // The built disk keeps the data beside the programs; an install keeps it
  // where the build was configured to put it.
  const std::string installed = own + "/" + FILEKIT_DATA_FROM_PROGRAM;
  // The program's own folder comes first, so data lying beside the program is preferred to
  // installed data. The first folder with a readable marker decides, even if moving into it fails.
  for (const std::string& folder : {own, installed}) {
    if (access((folder + "/" + marker).c_str(), R_OK) == 0) return chdir(folder.c_str()) == 0;
  }
  return false;
}

}  // namespace filekit
