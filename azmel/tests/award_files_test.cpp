// The two award databases of the disk: the classic one exactly as shipped, and
// the one to the latest ceremony, which starts with it.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Checks the two award data files as raw bytes, from the whole file down to single values.
// readBytes feeds every test: the classic file is pinned by size and hash, the longer one must
// begin with the same bytes, and then it is split by dosLines and judged field by field. Both
// record tests count the lines first, because a malformed file comes back from dosLines with no
// lines at all.
std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The product wraps modulo 2^64. The loop variable must be unsigned: a sign-extended byte above
// 0x7f would flip the upper bits of the hash.
uint64_t fnv1a(const std::string& bytes) {
  uint64_t h = 0xcbf29ce484222325ULL;
  for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ULL;
  return h;
}

// The file's lines without their CR LF; empty when any line lacks its CR LF.
std::vector<std::string> dosLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", pos);
    // In "ab\r\n" the CR is at 2 and the LF at 3, so the line passes; in "a\nb\r\n" the LF at 1
    // precedes the CR at 3 and the whole file is refused.
    if (end == std::string::npos || bytes.find('\n', pos) < end) return {};
    lines.push_back(bytes.substr(pos, end - pos));
    pos = end + 2;
  }
  return lines;
}

// Indexed by field number, 0 to 19. The 21st line of a record is outside this table and is not
// measured.
constexpr std::size_t kCapacity[20] = {7,  20, 32, 20, 32, 20, 32, 20, 32, 20,
                                       32, 20, 32, 20, 32, 20, 32, 32, 36, 39};
enum { year = 0, actor = 1, actress = 5, supportingActor = 9, supportingActress = 11,
       director = 13, directorTie = 15, picture = 17, song = 18, songFilm = 19 };

const std::string kClassicSource = std::string(VPC_SOURCE_DIR) + "/disk/azmel/azmel_bp.dat";

TEST(AwardFiles, ClassicDatabaseIsTheShippedFile) {
  const std::string source = readBytes(kClassicSource);
  EXPECT_EQ(source.size(), 16598u);
  EXPECT_EQ(fnv1a(source), 0xad0ddf2539e9bf95ULL);
  EXPECT_EQ(readBytes(std::string(VPC_DISK_DIR) + "/azmel_bp.dat"), source);
}

TEST(AwardFiles, FullDatabaseStartsWithTheClassicRecords) {
  const std::string classic = readBytes(kClassicSource);
  const std::string all = readBytes(std::string(VPC_DISK_DIR) + "/azmel_all.dat");
  ASSERT_GT(all.size(), classic.size());
  EXPECT_EQ(all.substr(0, classic.size()), classic);
}

TEST(AwardFiles, FullDatabaseHoldsEveryCeremonyWithinTheFieldCapacities) {
  const std::vector<std::string> lines =
      dosLines(readBytes(std::string(VPC_DISK_DIR) + "/azmel_all.dat"));
  ASSERT_EQ(lines.size(), 97u * 21u);
  for (int n = 1; n <= 97; ++n) {
    const std::string* r = &lines[(n - 1) * 21];
    for (int f = 0; f < 20; ++f) {
      EXPECT_FALSE(r[f].empty()) << "record " << n << " field " << f;
      EXPECT_LE(r[f].size(), kCapacity[f]) << "record " << n << " field " << f << ": " << r[f];
      for (char c : r[f]) {
        // Where char is signed, a byte above 0x7f is negative and fails the lower bound; where it
        // is unsigned, it fails the upper one.
        EXPECT_TRUE(c >= 0x20 && c <= 0x7e) << "record " << n << ": " << r[f];
      }
      // A winner and a film come together or not at all.
      if (f % 2 == 1 && f < picture) {
        // Odd fields 1 to 15 are winners with their film in the next field; "z" stands for no
        // entry.
        EXPECT_EQ(r[f] == "z", r[f + 1] == "z") << "record " << n << " field " << f;
      }
    }
    // From record 69 on the year is one plain number: 1996 for record 69, 2024 for record 97.
    if (n < 69) continue;
    EXPECT_EQ(r[year], std::to_string(1927 + n)) << "record " << n;
    for (int f : {supportingActor, supportingActress, song, songFilm}) {
      EXPECT_NE(r[f], "z") << "record " << n << " field " << f;
    }
  }
}

TEST(AwardFiles, FullDatabaseSpotChecks) {
  const std::vector<std::string> lines =
      dosLines(readBytes(std::string(VPC_DISK_DIR) + "/azmel_all.dat"));
  ASSERT_EQ(lines.size(), 97u * 21u);
  struct Case {
    int record;
    int field;
    const char* text;
  };
  const Case cases[] = {
      {69, picture, "The English Patient"},   {76, picture, "The Lord of the Rings"},
      {80, director, "Joel Coen"},            {80, directorTie, "Ethan Coen"},
      {95, directorTie, "Daniel Scheinert"},  {92, director, "Bong Joon Ho"},
      {96, supportingActress, "Da'Vine Joy Randolph"},
      {97, year, "2024"},                     {97, picture, "Anora"},
      {97, actress, "Mikey Madison"},         {97, song, "El Mal"},
  };
  for (const Case& c : cases) EXPECT_EQ(lines[(c.record - 1) * 21 + c.field], c.text);
}

}  // namespace
