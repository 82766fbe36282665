// showPicture: a whole picture file into the planes through the registers.
#include "picture_loader.h"

#include <bgi/graphics.h>
#include <filekit/files.h>
#include <vpc/video.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "graphics_startup.h"
#include "picture_decoder.h"

namespace azmel {

PictureState pictures;

namespace {

constexpr size_t kNameLimit = 50;
constexpr size_t kSizeLimit = 65536;  // files of 64 KiB or more are refused

// The picture object of one showPicture call.
struct PictureFile {
  uint8_t status = pictureOk;
  uint16_t screenOffset = 0;
  std::unique_ptr<uint8_t[]> fileBuffer;
  long fileSize = 0;
  std::unique_ptr<uint32_t[]> rowTable;
};

struct DrawTarget {
  const uint32_t* rowTable;
  uint16_t screenOffset;
};

// Planes 0..n-1 of a row go through the map mask, as the adapter takes them.
void writePlaneRow(int row, int plane, const uint8_t* bytes, int count, void* user) {
  const auto* t = static_cast<const DrawTarget*>(user);
  selectWritePlane(plane);
  uint32_t offset = t->rowTable[row] + t->screenOffset;
  if (count > 0) vpc::vga::write_bytes(offset, bytes, static_cast<size_t>(count));
}

void readWholeFile(PictureFile& pic, const char* name) {
  filekit::ReadResult file = filekit::read_regular_file(name, kSizeLimit - 1);
  switch (file.status) {
    case filekit::ReadStatus::ok:
      break;
    case filekit::ReadStatus::too_big:
      pic.status = pictureTooBig;
      return;
    default:
      // Missing, a folder or FIFO, or unreadable: the picture is not there to show.
      pic.status = pictureCannotOpen;
      return;
  }
  pic.fileSize = static_cast<long>(file.bytes.size());
  pic.fileBuffer.reset(new (std::nothrow) uint8_t[file.bytes.empty() ? 1 : file.bytes.size()]);
  if (!pic.fileBuffer) {
    pic.status = pictureNoMemory;
    return;
  }
  std::memcpy(pic.fileBuffer.get(), file.bytes.data(), file.bytes.size());
}

}  // namespace

bool showPicture(const char* fileName) {
  if (!adapter.registersReadable) std::exit(0);
  PictureFile pic;
  pic.rowTable.reset(new (std::nothrow) uint32_t[kScreenRows]);
  if (!pic.rowTable) std::exit(0);  // status 7: no memory for the row table
  for (int i = 0; i < kScreenRows; ++i)
    pic.rowTable[i] = static_cast<uint32_t>(i * kScreenRowBytes);

  char name[kNameLimit + 1] = {};
  std::strncpy(name, fileName ? fileName : "", kNameLimit);
  readWholeFile(pic, name);
  // Checked before drawing, so that a damaged file leaves the screen as it was.
  if (pic.status == pictureOk &&
      !pictureDecodable(pic.fileBuffer.get(), static_cast<size_t>(pic.fileSize))) {
    pic.status = pictureDamaged;
  }
  if (pic.status == pictureOk) {
    DrawTarget target{pic.rowTable.get(), pic.screenOffset};
    decodePicture(pic.fileBuffer.get(), static_cast<size_t>(pic.fileSize), writePlaneRow, &target);
    enableAllPlanes();
  }
  pictures.lastStatus = pic.status;
  bool ok = pic.status == pictureOk;
  // The file's colour map is never applied: pictures show in the standard colours.
  bgi::set_all_palette(bgi::get_default_palette());
  return ok;
}

uint8_t lastPictureStatus() {
  return pictures.lastStatus;
}

}  // namespace azmel
