#pragma once
// A small azmel disk for end-to-end runs: the program's database and plain
// one-colour pictures.
#include <vpc/testkit.h>

#include <cstdint>
#include <string>
#include <vector>

namespace azmel_e2e {

// A 640 x 480, four-plane PCX picture of one colour.
inline std::vector<uint8_t> plainPicture(int colour) {
  std::vector<uint8_t> file(128, 0);
  file[0] = 10, file[1] = 5, file[2] = 1, file[3] = 1;
  file[8] = 639 & 255, file[9] = 639 >> 8;    // right x
  file[10] = 479 & 255, file[11] = 479 >> 8;  // bottom y
  file[65] = 4;                               // planes
  file[66] = 80;                              // bytes per plane line
  for (int row = 0; row < 480; ++row) {
    for (int plane = 0; plane < 4; ++plane) {
      const uint8_t v = (colour >> plane) & 1 ? 0xff : 0x00;
      for (uint8_t b : {uint8_t(0xC0 + 63), v, uint8_t(0xC0 + 17), v}) file.push_back(b);
    }
  }
  return file;
}

// Colours of the fixture pictures, so that screenshots tell them apart.
enum : int { kTitleColour = 5, kMenuColour = 1, kBoardColour = 8, kFactsColour = 3 };

inline bool makeDisk(const vpc::testkit::TempDir& dir) {
  return dir.copy_from(std::string(VPC_SOURCE_DIR) + "/disk/azmel/azmel_bp.dat") &&
         dir.write("neon2.pic", plainPicture(kTitleColour)) &&
         dir.write("azmel4.pic", plainPicture(kMenuColour)) &&
         dir.write("azmel1.pic", plainPicture(kBoardColour)) &&
         dir.write("azmel2.pic", plainPicture(kFactsColour));
}

inline std::string program() {
  return std::string(VPC_DISK_DIR) + "/azmel";
}

// The default 16 colours as the screenshots show them.
inline vpc::testkit::Rgb ega(int colour) {
  static const vpc::testkit::Rgb kColours[16] = {
      {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},  {170, 0, 0},   {170, 0, 170},
      {170, 85, 0},  {170, 170, 170}, {85, 85, 85},   {85, 85, 255},  {85, 255, 85}, {85, 255, 255},
      {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255}};
  return kColours[colour & 15];
}

}  // namespace azmel_e2e
