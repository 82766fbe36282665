#pragma once
// A small azmel disk for end-to-end runs: the program's database and plain
// one-colour pictures.
#include <vpc/testkit.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gfxkit_test/pcx_writer.h"

namespace azmel_e2e {

// A 640 x 480, four-plane PCX picture of one colour.
inline std::vector<uint8_t> plainPicture(int colour) {
  return gfxkit_test::pcx16(640, 480, std::vector<uint8_t>(640 * 480, static_cast<uint8_t>(colour)),
                            {});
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
