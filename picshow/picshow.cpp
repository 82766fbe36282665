/*
 * Maps the mode flag to a mode number and turns a path into a decoded picture. loadPicture reads
 * the file whole within a size cap, then offers its bytes to one decoder after the other, and
 * reports each failure as text for the caller to print.
 */
#include "picshow.h"

#include <filekit/files.h>

#include <cstring>

#include "pcx_kinds.h"

namespace {

// Above the largest picture of the largest kind (4096 x 4096 in 24 bits,
// run-length encoded at its worst).
constexpr std::size_t kPictureCap = std::size_t{128} << 20;

}  // namespace

int modeForFlag(const char* flag) {
  return flag != nullptr && std::strcmp(flag, "1") == 0 ? 18 : 19;
}

std::string loadPicture(const std::string& path, PcxImage* out) {
  const filekit::ReadResult file = filekit::read_regular_file(path, kPictureCap);
  switch (file.status) {
    case filekit::ReadStatus::ok:
      break;
    case filekit::ReadStatus::missing:
      return "no such file";
    case filekit::ReadStatus::not_regular:
      return "not a regular file";
    case filekit::ReadStatus::too_big:
      return "too big for a picture";
    case filekit::ReadStatus::unreadable:
      return "cannot be read";
  }
  const auto* bytes = reinterpret_cast<const uint8_t*>(file.bytes.data());
  // decodeOtherPcx runs only when decodePcx has returned false, so a kind both could read is the
  // kit's.
  if (decodePcx(bytes, file.bytes.size(), out) || decodeOtherPcx(bytes, file.bytes.size(), out))
    return "";
  return "not a PCX picture picshow can show";
}
