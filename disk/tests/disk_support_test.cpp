// The disk tool's shared helpers: writing the disk's files and encoding PCX.
#include <disksupport/output.h>
#include <disksupport/pcx.h>
#include <gfxkit/pcx.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vpc/testkit.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
namespace tk = vpc::testkit;
using disksupport::writeIfChanged;

namespace {

// A failed stat gives 0, so a missing file cannot match the modes expected below.
mode_t modeOf(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Directory order is unspecified, so comparing the result with a fixed list suits a folder of one
// file.
std::vector<std::string> namesIn(const tk::TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename());
  return names;
}

TEST(DiskOutput, WritesNewAndChangedFilesAndLeavesUnchangedOnesAlone) {
  tk::TempDir dir;
  const std::string path = dir.file("a.dat");
  ASSERT_TRUE(writeIfChanged(path, std::string("one")));
  EXPECT_EQ(dir.read("a.dat"), "one");
  // The mask can only be read by setting it, so it is put back at once.
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(modeOf(path), 0666 & ~mask) << "a new file gets the mode of any new file";

  // A time one day back makes a rewrite show even where file times are coarse.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
  fs::last_write_time(path, old);
  ASSERT_TRUE(writeIfChanged(path, std::string("one")));
  EXPECT_EQ(fs::last_write_time(path), old) << "same bytes: not rewritten";
  // The byte vector takes the other overload, which passes the same bytes on as a string view.
  ASSERT_TRUE(writeIfChanged(path, std::vector<uint8_t>{'t', 'w', 'o'}));
  EXPECT_EQ(dir.read("a.dat"), "two");
  EXPECT_NE(fs::last_write_time(path), old);
  // Temporaries are made beside the target, so one left behind would be listed here.
  EXPECT_EQ(namesIn(dir), std::vector<std::string>{"a.dat"}) << "no temporary is left";
}

TEST(DiskOutput, AGivenModeIsSetOnNewAndOnUnchangedFiles) {
  tk::TempDir dir;
  const std::string path = dir.file("start.sh");
  ASSERT_TRUE(writeIfChanged(path, std::string("#!/bin/sh\n"), 0755));
  EXPECT_EQ(modeOf(path), 0755u);
  // The bytes stay the same, so the next call takes the path that rewrites nothing and must still
  // correct the mode.
  ASSERT_EQ(chmod(path.c_str(), 0600), 0);
  ASSERT_TRUE(writeIfChanged(path, std::string("#!/bin/sh\n"), 0755));
  EXPECT_EQ(modeOf(path), 0755u);
}

TEST(DiskOutput, LinksPlantedAtTemporaryNamesAreNotFollowed) {
  tk::TempDir dir;
  ASSERT_TRUE(dir.write("victim", "keep me"));
  // Where a fixed temporary name would be written.
  ASSERT_EQ(symlink(dir.file("victim").c_str(), dir.file("a.dat.tmp").c_str()), 0);
  // The temporary's name has random letters before ".tmp", and mkstemps creates a new file, so the
  // link at "a.dat.tmp" is never opened.
  ASSERT_TRUE(writeIfChanged(dir.file("a.dat"), std::string("new")));
  EXPECT_EQ(dir.read("victim"), "keep me");
  EXPECT_EQ(dir.read("a.dat"), "new");
}

TEST(DiskOutput, AFileThatCannotBeWrittenIsAFailure) {
  tk::TempDir dir;
  ASSERT_TRUE(dir.write("file", "x"));
  // A plain file and a missing folder stand as the parent here; in both cases the temporary cannot
  // be created.
  EXPECT_FALSE(writeIfChanged(dir.file("file/below"), std::string("y")));
  EXPECT_FALSE(writeIfChanged(dir.file("missing/below"), std::string("y")));
  // Here the temporary is created and written, and the failure comes from rename, which will not
  // put a file over a folder. The temporary is then removed.
  ASSERT_EQ(mkdir(dir.file("folder").c_str(), 0755), 0);
  EXPECT_FALSE(writeIfChanged(dir.file("folder"), std::string("y"))) << "a folder is not replaced";
}

// Pixels with runs longer than a run can hold, single bytes of C0h and more,
// and an odd width, so that lines are padded.
std::vector<uint8_t> testPixels(int w, int h, int colours) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h);
  // The first 70 pixels of a row share one value and so split into runs of 63 and 7. With 256
  // colours, the pixel at x = 70 in row 0 is 490 % 256 = 234, or EAh, which needs a run of one.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      px[y * w + x] = static_cast<uint8_t>(x < 70 ? y % colours : (x * 7 + y * 13) % colours);
  return px;
}

TEST(DiskPcx, TheGraphicsKitDecodesWhatTheEncoderWrites) {
  // The odd width pads a line to 102 bytes with 256 colours and each plane line to 14 bytes with
  // 16. The decoder must drop that padding for the pixels to match.
  const int w = 101, h = 9;
  std::array<disksupport::Rgb, 256> pal256{};
  for (int i = 0; i < 256; ++i)
    pal256[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                 static_cast<uint8_t>(i / 2)};
  const std::vector<uint8_t> px256 = testPixels(w, h, 256);
  const std::vector<uint8_t> file256 = disksupport::encodePcx256(w, h, px256, pal256);
  PcxImage image;
  ASSERT_TRUE(decodePcx(file256.data(), file256.size(), &image));
  EXPECT_EQ(image.kind, PcxKind::colours256);
  EXPECT_EQ(image.width, w);
  EXPECT_EQ(image.height, h);
  EXPECT_EQ(image.pixels, px256);
  // Entry 200 is 200, 55, 100, so swapped channels would show.
  EXPECT_EQ(image.palette[200][0], 200);
  EXPECT_EQ(image.palette[200][1], 55);

  std::array<disksupport::Rgb, 16> pal16{};
  for (int i = 0; i < 16; ++i)
    pal16[i] = {static_cast<uint8_t>(i * 16), 0, static_cast<uint8_t>(i)};
  // The indices stay within 0 to 15, as four planes can hold no more.
  const std::vector<uint8_t> px16 = testPixels(w, h, 16);
  const std::vector<uint8_t> file16 = disksupport::encodePcx16(w, h, px16, pal16, 640, 480);
  ASSERT_TRUE(decodePcx(file16.data(), file16.size(), &image));
  EXPECT_EQ(image.kind, PcxKind::colours16);
  EXPECT_EQ(image.width, w);
  EXPECT_EQ(image.pixels, px16);
  // Entry 9 has red 9 * 16 = 144, read back from the header's palette.
  EXPECT_EQ(image.palette[9][0], 144);
}

}  // namespace
