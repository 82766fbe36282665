// showPicture: a whole picture file into the planes through the registers.
#include "picture_loader.h"

#include <bgi/graphics.h>
#include <vpc/video.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "graphics_startup.h"
#include "picture_decoder.h"

namespace azmel {

namespace {

constexpr size_t kNameLimit = 50;
constexpr long kSizeLimit = 65536;  // files of 64 KiB or more are refused

uint8_t gLastStatus = pictureOk;

// The picture object of one showPicture call.
struct PictureFile {
  uint8_t status = pictureOk;
  bool loaded = false;
  uint8_t header[kPictureHeaderSize] = {};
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
  for (int i = 0; i < count; ++i) vpc::vga::write(offset + static_cast<uint32_t>(i), bytes[i]);
}

void readWholeFile(PictureFile& pic, const char* name) {
  std::FILE* f = std::fopen(name, "rb");
  if (!f) {
    pic.status = pictureCannotOpen;
    return;
  }
  long size = -1;
  if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
  std::rewind(f);
  if (size < 0) {
    std::fclose(f);
    pic.status = pictureShortRead;
    return;
  }
  if (size >= kSizeLimit) {
    std::fclose(f);
    pic.status = pictureTooBig;
    return;
  }
  pic.fileBuffer.reset(new (std::nothrow) uint8_t[size > 0 ? size : 1]);
  if (!pic.fileBuffer) {
    std::fclose(f);
    pic.status = pictureNoMemory;
    return;
  }
  pic.fileSize = size;
  size_t got = std::fread(pic.fileBuffer.get(), 1, static_cast<size_t>(size), f);
  std::fclose(f);
  if (got != static_cast<size_t>(size)) pic.status = pictureShortRead;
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
  if (pic.status == pictureOk) {
    size_t n = pic.fileSize < static_cast<long>(kPictureHeaderSize)
                   ? static_cast<size_t>(pic.fileSize)
                   : kPictureHeaderSize;
    std::memcpy(pic.header, pic.fileBuffer.get(), n);
    DrawTarget target{pic.rowTable.get(), pic.screenOffset};
    decodePicture(pic.fileBuffer.get(), static_cast<size_t>(pic.fileSize), writePlaneRow, &target);
    enableAllPlanes();
    pic.loaded = true;
  }
  gLastStatus = pic.status;
  bool ok = pic.status == pictureOk;
  // The file's colour map is never applied: pictures show in the standard colours.
  bgi::set_all_palette(bgi::get_default_palette());
  return ok;
}

uint8_t lastPictureStatus() {
  return gLastStatus;
}

}  // namespace azmel
