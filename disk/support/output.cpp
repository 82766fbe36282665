/*
 * Reads the disk's source files and writes built ones, comparing before it writes. Both writers
 * end in the string_view overload, and failures go to stderr and come back as false.
 */
#include "disksupport/output.h"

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
  // umask can only be read by setting it, so the old value is put back at once.
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

bool fail(const std::string& what, const std::string& path) {
  // Prints errno, so call it straight after the failing call.
  std::fprintf(stderr, "disktool: cannot %s %s: %s\n", what.c_str(), path.c_str(),
               std::strerror(errno));
  return false;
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
  // An old file that is missing, unreadable or over the cap counts as different and is written
  // anew.
  if (old.ok() && old.bytes == bytes) {
    struct stat st {};
    if (mode != 0 && stat(path.c_str(), &st) == 0 && (st.st_mode & 07777) != mode &&
        chmod(path.c_str(), mode) != 0)
      return fail("set the mode of", path);
    return true;
  }
  // With a umask of 022 the default mode becomes 0644.
  if (!filekit::save_atomically(path, bytes, mode != 0 ? mode : 0666 & ~currentUmask()))
    return fail("write", path);
  return true;
}

bool writeIfChanged(const std::string& path, const std::vector<uint8_t>& bytes, mode_t mode) {
  return writeIfChanged(
      path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), mode);
}

}  // namespace disksupport
