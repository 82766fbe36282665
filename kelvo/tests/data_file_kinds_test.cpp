// What each of the game's loaders makes of a data file that is a folder, a
// FIFO, empty, cut short, far too large or not readable: the real loaders, on
// a small disk, each in a child process because a bad file ends the program.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "disk_fixture.h"
#include "engine/tile_map.h"
#include "front/game_data.h"
#include "front/sprite_loader.h"
#include "play_fixture.h"
#include "vpc/testkit.h"

using namespace kelvo;

namespace {

using vpc::testkit::FileKind;

// Runs the loader in a child (a bad file ends the program), as a user without
// rights over an unreadable file: root reads a file of mode 0 all the same.
vpc::testkit::ChildResult inChild(const disk_fixture::TempDir& dir, FileKind kind,
                                  const std::function<void()>& loader) {
  dir.open_to_others();
  const auto run = kind == FileKind::unreadable ? vpc::testkit::as_nobody : vpc::testkit::in_child;
  return run(
      [&] {
        play_fixture::startPlatform();
        gfx_set_mode(20);
        gfx_set_page_size(kSurfaceWidth, kSurfaceHeight);
        loadLevelList();
        makeLevelCurrent(0);
        loader();
        return std::string();
      },
      dir.path());
}

struct Case {
  const char* file;
  FileKind kind;
  const char* err;  // the exit message; nullptr: the file loads
};

void loadLevel() {
  loadLevelMap();
}
void loadLevelSprites() {
  // Each child starts without sprite records, so it must be a first load; with false the first
  // sprite would be refused as one too many.
  loadSprites(true);
}

TEST(DataFileKinds, EachLoaderTellsWhatIsWrongOrReadsWhatItNeeds) {
  const Case cases[] = {
      {"game.dat", FileKind::folder, "Bad or missing file: Game.dat."},
      {"game.dat", FileKind::fifo, "Bad or missing file: Game.dat."},
      {"game.dat", FileKind::empty, "Game.dat: no level count"},
      {"game.dat", FileKind::truncated, "Game.dat: a level lacks names"},
      {"game.dat", FileKind::oversize, "Game.dat: too large"},
      {"game.dat", FileKind::unreadable, "Bad or missing file: Game.dat."},
      {"map.map", FileKind::folder, "map.map: not a file"},
      {"map.map", FileKind::fifo, "map.map: not a file"},
      {"map.map", FileKind::empty, "map.map: truncated"},
      {"map.map", FileKind::truncated, "map.map: truncated"},
      {"map.map", FileKind::oversize, nullptr},
      {"map.map", FileKind::unreadable, "map.map: cannot be read"},
      {"map.map", FileKind::missing, "map.map not found"},
      {"tiles.att", FileKind::folder, "tiles.att: not a file"},
      {"tiles.att", FileKind::fifo, "tiles.att: not a file"},
      {"tiles.att", FileKind::empty, "tiles.att: truncated"},
      {"tiles.att", FileKind::truncated, "tiles.att: truncated"},
      {"tiles.att", FileKind::oversize, nullptr},
      {"tiles.att", FileKind::unreadable, "tiles.att: cannot be read"},
      {"back.pcx", FileKind::folder, "back.pcx not found"},
      {"back.pcx", FileKind::fifo, "back.pcx not found"},
      {"back.pcx", FileKind::empty, "back.pcx not found"},
      {"back.pcx", FileKind::truncated, "back.pcx not found"},
      {"back.pcx", FileKind::unreadable, "back.pcx not found"},
      {"fore.pcx", FileKind::missing, "fore.pcx not found"},
      {"sprites.lst", FileKind::folder, "sprites.lst: not a file"},
      {"sprites.lst", FileKind::fifo, "sprites.lst: not a file"},
      {"sprites.lst", FileKind::empty, "sprites.lst: no sprite file count"},
      {"sprites.lst", FileKind::oversize, nullptr},
      {"sprites.lst", FileKind::unreadable, "sprites.lst: cannot be read"},
      {"a.spr", FileKind::folder, "a.spr: not a file"},
      {"a.spr", FileKind::fifo, "a.spr: not a file"},
      {"a.spr", FileKind::empty, "a.spr: truncated"},
      {"a.spr", FileKind::truncated, "a.spr: truncated"},
      {"a.spr", FileKind::oversize, nullptr},
      {"a.spr", FileKind::unreadable, "a.spr: cannot be read"},
      {"a.spr", FileKind::missing, "a.spr not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ", " + vpc::testkit::name(c.kind));
    disk_fixture::TempDir dir;
    disk_fixture::writeLevelFiles(dir, 1);
    ASSERT_EQ(vpc::testkit::make_file(c.kind, dir.file(c.file), dir.read(c.file)), "");
    const std::string name = c.file;
    const bool sprites = name == "sprites.lst" || name == "a.spr";
    const vpc::testkit::ChildResult o = inChild(dir, c.kind, sprites ? loadLevelSprites : loadLevel);
    if (c.err == nullptr) {
      EXPECT_EQ(o.exit_code, 0) << o.err;
      EXPECT_EQ(o.err, "");
    } else {
      EXPECT_EQ(o.exit_code, 1) << o.err;
      EXPECT_EQ(o.err, std::string(c.err) + "\n");
    }
  }
}

}  // namespace
