// Two games saving their settings into one folder at the same time: the
// file is always one game's settings, whole, never a mix of the two.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "e2e_disk.h"

namespace {

namespace fs = std::filesystem;
namespace tk = vpc::testkit;

struct Game {
  std::vector<std::string> args;  // player count, sound, question type
  std::string names[4];
  int playersAtSave;  // after naming all four: the count chosen on the setup screen
  std::string file;   // what its Disk button writes
};

// The setup screen's Players names all four, then a player count key, then
// Disk many times; then the game is closed. Gives the script and the time of
// the close.
std::pair<std::string, double> script(const Game& g, int saves) {
  std::string s = "at 1.0 press Space\nat 2.0 press B\nat 3.0 press S\nat 4.0 press P\n";
  double t = 4.5;
  for (const std::string& name : g.names) {
    s += "at " + std::to_string(t) + " type \"" + name + "\"\n";
    t += 0.05 * double(name.size()) + 0.2;
    s += "at " + std::to_string(t) + " press Enter\n";
    t += 0.3;
  }
  s += "at " + std::to_string(t) + " press " + std::to_string(g.playersAtSave) + "\n";
  t += 0.5;
  for (int i = 0; i < saves; ++i, t += 0.15) s += "at " + std::to_string(t) + " press D\n";
  s += "at " + std::to_string(t + 0.5) + " shot end.png\n";
  return {s, t + 1.0};
}

TEST(AzmelSettingsSave, TwoGamesSavingAtOnceLeaveOneWholeFile) {
  // Every line differs between the two, and the files differ in length, so
  // that any mix of the two shows.
  const Game games[2] = {
      {{"4", "S", "T"}, {"Ann", "Bo", "Cy", "Di"}, 3, "3\r\ny\r\ny\r\nAnn\r\nBo\r\nCy\r\nDi\r\n"},
      {{"4", "O", "M"},
       {"Xaviera", "Yolanda", "Zebulon", "Wilhelmina"},
       4,
       "4\r\nn\r\nn\r\nXaviera\r\nYolanda\r\nZebulon\r\nWilhelmina\r\n"},
  };
  const int kSaves = 500;
  // One disk folder and one settings folder for both; each game runs from a
  // folder of its own (for its script and output) and finds the disk beside
  // its program.
  tk::TempDir disk, config, run[2];
  const std::string folder = config.file("azmel");
  fs::create_directories(folder);
  ASSERT_TRUE(azmel_e2e::makeDisk(disk));
  ASSERT_TRUE(disk.copy_from(azmel_e2e::program(), "azmel"));
  fs::permissions(disk.file("azmel"), fs::perms::owner_all);
  const auto names_in = [](const std::string& path) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(path)) names.insert(e.path().filename());
    return names;
  };
  const std::set<std::string> disk_before = names_in(disk.path());

  std::unique_ptr<tk::Process> p[2];
  for (int i = 0; i < 2; ++i) {
    tk::RunOptions o;
    o.args = games[i].args;
    std::tie(o.script, o.limit_seconds) = script(games[i], kSaves);
    o.timeout_seconds = 120;
    o.env = {{"XDG_CONFIG_HOME", config.path()}};
    p[i] = std::make_unique<tk::Process>(disk.file("azmel"), run[i], o);
  }
  // Whenever the file is there, it is one of the two.
  std::set<std::string> seen, mixed;
  tk::eventually(
      [&] {
        if (config.exists("azmel/azmel.ini")) {
          const std::string text = config.read("azmel/azmel.ini");
          (text == games[0].file || text == games[1].file ? seen : mixed).insert(text);
        }
        return !p[0]->running() && !p[1]->running();
      },
      120);
  for (int i = 0; i < 2; ++i) {
    const tk::RunResult r = p[i]->wait();
    ASSERT_EQ(r.exit_code, 0) << tk::describe(r);
    EXPECT_TRUE(r.shot("end.png").valid()) << "game " << i << " did not reach its last save";
  }
  for (const std::string& text : mixed)
    ADD_FAILURE() << "a mixed or partial file: " << testing::PrintToString(text);
  const std::string last = config.read("azmel/azmel.ini");
  EXPECT_TRUE(last == games[0].file || last == games[1].file) << last;
  // Nothing else is left behind, and the disk folder is not written at all.
  EXPECT_EQ(names_in(folder), (std::set<std::string>{"azmel.ini"}));
  EXPECT_EQ(names_in(disk.path()), disk_before);
}

}  // namespace
