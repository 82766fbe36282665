#pragma once
#include <cstddef>
#include <cstdint>

namespace azmel {

// Full-screen PCX pictures (four planes, run-length encoded) written straight
// into the planes of the 640 x 480 screen through the adapter registers.

enum : uint8_t {
  pictureOk = 0,
  pictureCannotOpen = 1,
  pictureNoMemory = 2,
  pictureShortRead = 3,
  pictureDamaged = 4,  // empty, cut short or no picture the loader can decode
  pictureNoRowTable = 7,
  pictureTooBig = 10,
};

// Shows the picture (name up to 50 characters, current directory); true when
// it was read and drawn. A file that cannot be decoded whole is not drawn at
// all, as if it were missing. The palette is back at the default afterwards.
// Without readable registers the program ends with exit code 0.
bool showPicture(const char* fileName);
// Status of the last showPicture call.
// (Memory here never runs short of a 64 KiB file, so a larger file gives
// pictureTooBig; pictureNoMemory is left for a failed allocation.)
uint8_t lastPictureStatus();

struct PictureState {
  uint8_t lastStatus = pictureOk;  // of the last showPicture call
};
extern PictureState pictures;

}  // namespace azmel
