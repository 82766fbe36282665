// The disk's own backgrounds, as the game loads them.
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "picture_loader.h"
#include "toolkit_fixture.h"

using namespace azmel;

using namespace toolkit_test;

namespace {

std::string diskFile(const char* name) {
  return std::string(VPC_DISK_DIR) + "/" + name;
}

std::vector<uint8_t> readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

int pixel(int x, int y) {
  bgi::set_viewport(0, 0, 639, 479, true);
  return bgi::get_pixel(x, y);
}

class DiskPicturesTest : public ToolkitTest {};

TEST_F(DiskPicturesTest, EveryBackgroundLoadsWhole) {
  for (const char* name : {"neon2.pic", "azmel4.pic", "azmel1.pic", "azmel2.pic"}) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> bytes = readAll(diskFile(name));
    ASSERT_GE(bytes.size(), 128u);
    EXPECT_LT(bytes.size(), 65536u);
    EXPECT_EQ(bytes[65], 4);                     // planes
    EXPECT_EQ(bytes[66] | bytes[67] << 8, 80);   // bytes a plane line
    EXPECT_EQ(bytes[6] | bytes[7] << 8, 0);      // top row
    EXPECT_EQ(bytes[10] | bytes[11] << 8, 479);  // bottom row
    // Paint the screen first so that a picture that stops short shows.
    bgi::set_fill_style(bgi::kSolidFill, bgi::kWhite);
    bgi::bar(0, 0, 639, 479);
    ASSERT_TRUE(showPicture(diskFile(name).c_str()));
    EXPECT_EQ(lastPictureStatus(), pictureOk);
    // The last rows are the picture's: none of these backgrounds ends in white.
    EXPECT_NE(pixel(320, 479), bgi::kWhite);
    EXPECT_NE(pixel(5, 478), bgi::kWhite);
  }
}

// Category colours 1..5 as the board shows them, 6 the "?" square, 0 the blank one.
struct Square {
  int colour;
};
constexpr int kBoardColour[22] = {6, 3, 2, 1, 5, 4, 2, 3, 1, 5, 4, 0, 2, 1, 5, 3, 4, 1, 5, 3, 2, 4};

void tokenSpots(int n, int xs[4], int ys[4]) {
  if (n <= 7) {
    const int x = 30 + 90 * (n - 1);
    const int px[4] = {x, x, x + 40, x + 40}, py[4] = {20, 60, 20, 60};
    for (int k = 0; k < 4; ++k) xs[k] = px[k], ys[k] = py[k];
  } else if (n <= 11) {
    const int y = 100 + 80 * (n - 8);
    const int px[4] = {570, 570, 610, 610}, py[4] = {y, y + 40, y, y + 40};
    for (int k = 0; k < 4; ++k) xs[k] = px[k], ys[k] = py[k];
  } else if (n <= 18) {
    const int x = 30 + 90 * (18 - n);
    const int px[4] = {x, x, x + 40, x + 40}, py[4] = {420, 455, 420, 455};
    for (int k = 0; k < 4; ++k) xs[k] = px[k], ys[k] = py[k];
  } else {
    const int y = 100 + 80 * (22 - n);
    const int px[4] = {30, 30, 60, 60}, py[4] = {y, y + 40, y, y + 40};
    for (int k = 0; k < 4; ++k) xs[k] = px[k], ys[k] = py[k];
  }
}

TEST_F(DiskPicturesTest, BoardSquaresShowTheirColourUnderEveryTokenSpot) {
  ASSERT_TRUE(showPicture(diskFile("azmel1.pic").c_str()));
  // Red, Blue, Yellow, Green and Violet squares in the legend's light colours.
  const int screen[7] = {bgi::kDarkGray,   bgi::kLightRed,     bgi::kLightBlue, bgi::kYellow,
                         bgi::kLightGreen, bgi::kLightMagenta, bgi::kWhite};
  for (int n = 1; n <= 22; ++n) {
    int xs[4], ys[4];
    tokenSpots(n, xs, ys);
    for (int k = 0; k < 4; ++k) {
      // The disc of radius 15 around the spot: its centre and its edges.
      for (auto [dx, dy] : {std::pair{0, 0}, {-14, 0}, {14, 0}, {0, -14}, {0, 14}})
        EXPECT_EQ(pixel(xs[k] + dx, ys[k] + dy), screen[kBoardColour[n - 1]])
            << "square " << n << " spot " << k + 1 << " offset " << dx << "," << dy;
    }
  }
  // The panel the game draws into is left plain.
  for (auto [x, y] : {std::pair{100, 150}, {320, 270}, {540, 390}})
    EXPECT_EQ(pixel(x, y), bgi::kBlack);
}

TEST_F(DiskPicturesTest, MenuAndFactSheetLeaveTheButtonRowsPlain) {
  ASSERT_TRUE(showPicture(diskFile("azmel4.pic").c_str()));
  for (int x = 120; x < 520; x += 7)
    for (int y = 450; y <= 477; y += 9) EXPECT_EQ(pixel(x, y), bgi::kBlack) << x << "," << y;
  ASSERT_TRUE(showPicture(diskFile("azmel2.pic").c_str()));
  for (int x = 60; x < 570; x += 7)
    for (int y = 445; y <= 470; y += 5) EXPECT_EQ(pixel(x, y), bgi::kBlack) << x << "," << y;
}

}  // namespace
