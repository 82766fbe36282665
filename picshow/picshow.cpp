/*
 * Chooses the video mode, and turns a file into a picture or into a text saying why it cannot be
 * shown. loadPicture reads the file whole, tries the graphics kit's decoder and then
 * decodeOtherPcx; the fault that ends the attempt is put into words by reason. An empty string
 * means success, so a caller need only test the text.
 */
#include "picshow.h"

#include <filekit/files.h>

#include <cstring>
#include <string>

#include "pcx_kinds.h"

namespace {

// Above the largest picture of the largest kind (4096 x 4096 in 24 bits,
// run-length encoded at its worst).
constexpr std::size_t kPictureCap = std::size_t{128} << 20;

}  // namespace

// The null test comes first, as strcmp needs a string; "01" is not "1" and gives 19.
int modeForFlag(const char* flag) {
  return flag != nullptr && std::strcmp(flag, "1") == 0 ? 18 : 19;
}

namespace {

// Rereads the header only where the message quotes its numbers, so bytes must still be the file's
// contents.
std::string reason(PcxFault fault, const uint8_t* bytes, size_t size) {
  PcxHeader h;
  switch (fault) {
    case PcxFault::none:
      return "";
    case PcxFault::too_short:
      return "too short for a PCX picture";
    case PcxFault::not_pcx:
      return "not a PCX picture";
    case PcxFault::not_run_length:
      return "a PCX picture stored without run-length encoding, which picshow does not read";
    case PcxFault::bad_window:
      return "damaged: its header's picture ends before it starts";
    case PcxFault::too_big:
      readPcxHeader(bytes, size, &h);
      return "too big: " + std::to_string(h.width) + " x " + std::to_string(h.height) +
             " pixels, more than picshow shows (" + std::to_string(kPcxMaxSide) + " x " +
             std::to_string(kPcxMaxSide) + ")";
    case PcxFault::bad_line_length:
      return "damaged: its header's line length does not fit the picture's width";
    case PcxFault::other_kind:
      readPcxHeader(bytes, size, &h);
      return "a kind of PCX picture picshow does not show (" + std::to_string(h.bits) +
             (h.bits == 1 ? " bit in " : " bits in ") + std::to_string(h.planes) +
             (h.planes == 1 ? " plane)" : " planes)");
    case PcxFault::no_palette:
      return "damaged: the 256-colour palette after the picture is missing";
    case PcxFault::data_ends_early:
      return "damaged: the file ends before the picture does";
  }
  // Reached only by a value outside the cases above.
  return "damaged";
}

}  // namespace

std::string loadPicture(const std::string& path, PcxImage* out, std::vector<uint8_t>* trueColours) {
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
  const size_t size = file.bytes.size();
  // Emptied before the kit decodes, so that after its success an empty vector sends
  // shownInSixteenColours to the picture's own palette.
  if (trueColours) trueColours->clear();
  PcxFault fault = PcxFault::none;
  if (decodePcx(bytes, size, out, &fault)) return "";
  // The kit's kinds are tried first; the others only where the kit knows no better.
  if (fault != PcxFault::other_kind) return reason(fault, bytes, size);
  // Writes fault anew, so the reason below is this decoder's: a 24-bit picture with short lines is
  // reported as damaged, not as an unknown kind.
  if (decodeOtherPcx(bytes, size, out, trueColours, &fault)) return "";
  return reason(fault, bytes, size);
}
