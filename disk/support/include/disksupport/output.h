#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// How the disk tool puts its files into the built disk.
namespace disksupport {

// Reads a whole source file of the disk into `bytes`. Returns false after
// printing why.
bool readSource(const std::string& path, std::string& bytes);

// Writes `bytes` to `path` unless the file already holds exactly them, so that
// an unchanged file keeps its time stamp. The new file is saved through
// filekit::save_atomically: a reader never sees half a file.
// A new file gets the mode a newly created file gets (0666 less the umask), or
// exactly `mode` when one is given; an unchanged file with another mode gets it
// too. Returns false after printing why.
bool writeIfChanged(const std::string& path, std::string_view bytes, mode_t mode = 0);
bool writeIfChanged(const std::string& path, const std::vector<uint8_t>& bytes, mode_t mode = 0);

}  // namespace disksupport
