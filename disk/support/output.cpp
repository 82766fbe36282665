#include "disksupport/output.h"

#include <fcntl.h>
#include <filekit/files.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace disksupport {

namespace {

// Larger than any file of the disk or its sources; a bigger old file simply differs.
constexpr std::size_t kCompareCap = 64u << 20;

mode_t currentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

bool fail(const std::string& what, const std::string& path) {
  std::fprintf(stderr, "disktool: cannot %s %s: %s\n", what.c_str(), path.c_str(),
               std::strerror(errno));
  return false;
}

// Removes a temporary that will not become the file, keeping the reason.
bool discard(const std::string& temp, int why, const std::string& what, const std::string& path) {
  unlink(temp.c_str());
  errno = why;
  return fail(what, path);
}

}  // namespace

bool readSource(const std::string& path, std::string& bytes) {
  filekit::ReadResult r = filekit::read_regular_file(path, kCompareCap);
  if (!r.ok()) {
    std::fprintf(stderr, "disktool: cannot read %s\n", path.c_str());
    return false;
  }
  bytes = std::move(r.bytes);
  return true;
}

bool writeIfChanged(const std::string& path, std::string_view bytes, mode_t mode) {
  const filekit::ReadResult old = filekit::read_regular_file(path, kCompareCap);
  if (old.ok() && old.bytes == bytes) {
    struct stat st {};
    if (mode != 0 && stat(path.c_str(), &st) == 0 && (st.st_mode & 07777) != mode &&
        chmod(path.c_str(), mode) != 0)
      return fail("set the mode of", path);
    return true;
  }
  // The ".tmp" ending keeps a temporary left by a killed build out of an install.
  std::string temp = path + ".XXXXXX.tmp";
  const int fd = mkstemps(temp.data(), 4);
  if (fd < 0) return fail("create a temporary file for", path);
  const mode_t want = mode != 0 ? mode : 0666 & ~currentUmask();
  bool written = fchmod(fd, want) == 0 && filekit::write_all(fd, bytes);
  int why = errno;
  if (close(fd) != 0 && written) {
    written = false;
    why = errno;
  }
  if (!written) return discard(temp, why, "write", temp);
  if (std::rename(temp.c_str(), path.c_str()) != 0) return discard(temp, errno, "replace", path);
  return true;
}

bool writeIfChanged(const std::string& path, const std::vector<uint8_t>& bytes, mode_t mode) {
  return writeIfChanged(
      path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), mode);
}

}  // namespace disksupport
