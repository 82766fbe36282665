/*
 * Loads data files and reports why one could not be read. The kind of path is checked before
 * opening, and the outcome travels in the status, so the caller decides whether a failure ends the
 * program.
 */
#include "engine/data_files.h"

#include <filekit/files.h>
#include <gfxkit/gfx.h>

#include <cerrno>
#include <cstdio>

#include "engine/services.h"

namespace kelvo {

DataFile readDataFile(const char* name, size_t maxBytes) {
  DataFile file;
  switch (filekit::path_kind(name)) {
    case filekit::PathKind::missing:
      file.status = DataRead::missing;
      return file;
    case filekit::PathKind::other:
      file.status = DataRead::notAFile;
      return file;
    case filekit::PathKind::regular:
      break;
  }
  std::FILE* f = std::fopen(name, "rb");
  if (f == nullptr) {
    // The file can vanish between the check and the open, so that case still counts as missing.
    file.status = errno == ENOENT ? DataRead::missing : DataRead::unreadable;
    return file;
  }
  file.bytes.resize(maxBytes);
  const size_t got = std::fread(file.bytes.data(), 1, maxBytes, f);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  // Trims the buffer to what was read, as a file may be shorter than maxBytes.
  file.bytes.resize(got);
  file.status = failed ? DataRead::unreadable : DataRead::ok;
  if (failed) file.bytes.clear();
  return file;
}

void fatalUnreadable(const char* name, DataRead status) {
  // fatalNotFound does not return, so the next line handles only the other failures.
  if (status == DataRead::missing) fatalNotFound(name);
  fatalFile(name, status == DataRead::notAFile ? "not a file" : "cannot be read");
}

void fatalFile(const char* name, const char* what) {
  char message[96];
  std::snprintf(message, sizeof message, "%s: %s", name, what);
  fatalExit(message);
}

bool showPicture(const char* name, int flags) {
  if (filekit::path_kind(name) != filekit::PathKind::regular) return false;
  return gfx_show_pcx(name, flags) == 0;
}

}  // namespace kelvo
