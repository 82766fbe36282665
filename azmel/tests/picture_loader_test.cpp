// The picture loader: status codes, run and line rules, plane writes.
#include "picture_loader.h"

#include <vpc/testkit.h>

#include <string>

#include "pcx_fixture.h"
#include "picture_decoder.h"
#include "toolkit_fixture.h"

using namespace azmel;

using namespace toolkit_test;

namespace {

class PictureLoaderTest : public ToolkitTest {
 protected:
  vpc::testkit::TempDir dir;

  bool show(const std::vector<uint8_t>& bytes) {
    EXPECT_TRUE(dir.write("p.pic", bytes));
    return showPicture(dir.file("p.pic").c_str());
  }
  static int pixel(int x, int y) {
    bgi::set_viewport(0, 0, 639, 479, true);
    return bgi::get_pixel(x, y);
  }
};

int stripes(int x, int y) {
  return (x / 40 + y / 30) % 16;
}

TEST_F(PictureLoaderTest, FullPictureFillsTheScreen) {
  ASSERT_TRUE(show(pcx_fixture::picture(0, 479, stripes)));
  EXPECT_EQ(lastPictureStatus(), pictureOk);
  for (int y : {0, 100, 479})
    for (int x : {0, 39, 40, 333, 639}) EXPECT_EQ(pixel(x, y), stripes(x, y)) << x << "," << y;
  // The file's colour map is not applied; the palette is the default one.
  const uint8_t defaults[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(vpc::get_attribute(i), defaults[i]);
}

TEST_F(PictureLoaderTest, RowsComeFromTheHeader) {
  bgi::set_fill_style(bgi::kSolidFill, bgi::kWhite);
  bgi::bar(0, 0, 639, 479);
  // Top y 100: the rows above stay as they were.
  ASSERT_TRUE(show(pcx_fixture::picture(100, 200, [](int, int) { return 4; })));
  EXPECT_EQ(pixel(10, 99), bgi::kWhite);
  EXPECT_EQ(pixel(10, 100), 4);
  EXPECT_EQ(pixel(10, 200), 4);
  EXPECT_EQ(pixel(10, 201), bgi::kWhite);
  // A picture taller than the screen is drawn to row 479.
  ASSERT_TRUE(show(pcx_fixture::picture(0, 600, [](int, int y) { return y < 479 ? 1 : 2; })));
  EXPECT_EQ(pixel(5, 478), 1);
  EXPECT_EQ(pixel(5, 479), 2);
}

TEST_F(PictureLoaderTest, OnePlanePictureGoesToAllPlanes) {
  std::vector<uint8_t> v = pcx_fixture::header(0, 0, 1, 80);
  std::vector<uint8_t> line(80, 0);
  line[0] = 0x80;  // the first pixel set
  pcx_fixture::encode(v, line);
  ASSERT_TRUE(show(v));
  EXPECT_EQ(pixel(0, 0), 15);
  EXPECT_EQ(pixel(1, 0), 0);
}

// Decoded bytes of plane 0 of the first rows, through the decoder alone.
std::vector<std::vector<uint8_t>> plane0Rows(const std::vector<uint8_t>& file) {
  std::vector<std::vector<uint8_t>> rows;
  decodePicture(
      file.data(), file.size(),
      [](int, int plane, const uint8_t* bytes, int count, void* user) {
        if (plane == 0)
          static_cast<std::vector<std::vector<uint8_t>>*>(user)->emplace_back(bytes, bytes + count);
      },
      &rows);
  return rows;
}

TEST_F(PictureLoaderTest, RunRules) {
  // One plane of 4 bytes a line, two lines.
  struct Case {
    const char* name;
    std::vector<uint8_t> data;
    std::vector<std::vector<uint8_t>> rows;
  };
  const Case cases[] = {
      {"C1h 55h is one 55h", {0xC1, 0x55, 1, 2, 3, 4, 5, 6, 7}, {{0x55, 1, 2, 3}, {4, 5, 6, 7}}},
      {"C0h writes nothing and eats a byte",
       {0xC0, 0x99, 1, 2, 3, 4, 5, 6, 7, 8},
       {{1, 2, 3, 4}, {5, 6, 7, 8}}},
      {"a run may end a line early", {1, 2, 0xC3, 9, 5, 6, 7, 8}, {{1, 2, 9, 9}, {5, 6, 7, 8}}},
      {"runs go on across plane bytes", {0xC4, 7, 0xC4, 8}, {{7, 7, 7, 7}, {8, 8, 8, 8}}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> file = pcx_fixture::header(0, 1, 1, 4);
    file.insert(file.end(), c.data.begin(), c.data.end());
    EXPECT_EQ(plane0Rows(file), c.rows) << c.name;
  }
}

TEST_F(PictureLoaderTest, RunPastTheLineBufferEndsTheLine) {
  // 4 planes of 80 bytes: 320 a line. A run of 20 at byte 310 would pass 320,
  // so the line ends there and the next line starts with the run's byte.
  std::vector<uint8_t> file = pcx_fixture::header(0, 1, 4, 80);
  for (int i = 0; i < 310; ++i) file.push_back(1);
  file.push_back(0xC0 + 20);
  file.push_back(0x22);
  for (int i = 0; i < 319; ++i) file.push_back(3);
  std::vector<std::vector<uint8_t>> rows;
  decodePicture(
      file.data(), file.size(),
      [](int, int plane, const uint8_t* bytes, int count, void* user) {
        if (plane == 3)
          static_cast<std::vector<std::vector<uint8_t>>*>(user)->emplace_back(bytes, bytes + count);
      },
      &rows);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][69], 1);  // byte 309 of the line
  EXPECT_EQ(rows[0][70], 0) << "the bytes after the cut are not filled";
  EXPECT_EQ(rows[1][0], 3) << "plane 3 of line 2 is all 3s";
  // Line 2 began at the run's data byte 22h, which is a literal there.
  std::vector<std::vector<uint8_t>> plane0 = plane0Rows(file);
  ASSERT_EQ(plane0.size(), 2u);
  EXPECT_EQ(plane0[1][0], 0x22);
  EXPECT_EQ(plane0[1][1], 3);
}

TEST_F(PictureLoaderTest, StatusCodes) {
  EXPECT_FALSE(showPicture(dir.file("missing.pic").c_str()));
  EXPECT_EQ(lastPictureStatus(), pictureCannotOpen);

  // Exactly 65535 bytes is accepted, 65536 refused.
  std::vector<uint8_t> file = pcx_fixture::header(0, 0, 4, 80);
  file.resize(65535, 0);
  EXPECT_TRUE(show(file));
  EXPECT_EQ(lastPictureStatus(), pictureOk);
  bgi::set_palette(2, 33);
  file.push_back(0);
  EXPECT_FALSE(show(file));
  EXPECT_EQ(lastPictureStatus(), pictureTooBig);
  EXPECT_EQ(vpc::get_attribute(2), 2) << "the palette is reset after a failure too";
}

TEST_F(PictureLoaderTest, APictureThatCannotBeDecodedWholeIsNotDrawn) {
  const std::vector<uint8_t> good = pcx_fixture::picture(0, 479, stripes);
  // The good picture with header bytes changed.
  auto with = [&](std::initializer_list<std::pair<size_t, uint8_t>> bytes) {
    std::vector<uint8_t> v = good;
    for (const auto& [at, value] : bytes) v[at] = value;
    return v;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
  };
  const Case cases[] = {
      {"empty", {}},
      {"shorter than a header", std::vector<uint8_t>(good.begin(), good.begin() + 100)},
      {"data for half the rows",
       std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
      {"no maker byte", with({{0, 0}})},
      {"not run-length encoded", with({{2, 0}})},
      {"no planes", with({{65, 0}})},
      {"no bytes a line", with({{66, 0}})},
      {"rows below the screen", with({{6, 0xE0}, {7, 0x01}, {11, 0x02}})},  // 480 to 735
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bgi::set_fill_style(bgi::kSolidFill, 9);
    bgi::bar(0, 0, 639, 479);
    bgi::set_palette(2, 33);
    EXPECT_FALSE(show(c.file));
    EXPECT_EQ(lastPictureStatus(), pictureDamaged);
    EXPECT_EQ(pixel(0, 0), 9) << "the screen as it was";
    EXPECT_EQ(pixel(639, 479), 9);
    EXPECT_EQ(vpc::get_attribute(2), 2) << "the palette is reset";
  }
  // The whole picture shows.
  EXPECT_TRUE(show(good));
  EXPECT_EQ(pixel(639, 479), stripes(639, 479));
}

TEST_F(PictureLoaderTest, LinesWiderThanTheBufferStayInside) {
  // Planes wider than the line buffer and the screen row stay inside both.
  std::vector<uint8_t> wide = pcx_fixture::header(0, 3, 4, 200);
  for (int i = 0; i < 2000; ++i) wide.push_back(static_cast<uint8_t>(i & 0x3F));
  EXPECT_TRUE(show(wide));
}

}  // namespace

namespace {

TEST_F(PictureLoaderTest, WithoutReadableRegistersTheFirstPictureEndsTheProgram) {
  std::vector<uint8_t> file = pcx_fixture::picture(0, 1, stripes);
  ASSERT_TRUE(dir.write("p.pic", file));
  std::string name = dir.file("p.pic");
  EXPECT_EXIT(
      {
        adapter.registersReadable = false;
        showPicture(name.c_str());
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
