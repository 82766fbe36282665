#pragma once
#include <cstddef>
#include <string>

// Reading the disk's data files: only regular files are opened (a folder, FIFO
// or device named as a data file must not hang or fool the program), and only
// as many bytes as the file's format can need.

namespace kelvo {

enum class DataRead { ok, missing, notAFile, unreadable };

struct DataFile {
  DataRead status = DataRead::missing;
  std::string bytes;  // at most the maximum asked for; bytes past it are not read
};

DataFile readDataFile(const char* name, size_t maxBytes);

// Ends the program for a data file that could not be read: "NAME not found"
// when it is missing, "NAME: not a file" or "NAME: cannot be read" otherwise.
[[noreturn]] void fatalUnreadable(const char* name, DataRead status);
// Ends the program with "NAME: what is wrong".
[[noreturn]] void fatalFile(const char* name, const char* what);

// Shows a PCX picture (gfx_show_pcx) if it is a regular file; false when it
// is not, or could not be shown.
bool showPicture(const char* name, int flags);

}  // namespace kelvo
