// What each of the game's loaders makes of a data file that is a folder, a
// FIFO, empty, cut short, far too large or not readable: the real loaders, on
// a small disk, each in a child process because a bad file ends the program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "disk_fixture.h"
#include "engine/tile_map.h"
#include "front/game_data.h"
#include "front/sprite_loader.h"
#include "play_fixture.h"

using namespace kelvo;

namespace {

enum class Kind { folder, fifo, empty, truncated, oversize, denied, missing };

const char* kindName(Kind k) {
  switch (k) {
    case Kind::folder:
      return "folder";
    case Kind::fifo:
      return "FIFO";
    case Kind::empty:
      return "empty";
    case Kind::truncated:
      return "truncated";
    case Kind::oversize:
      return "100 MB";
    case Kind::denied:
      return "permission denied";
    case Kind::missing:
      return "missing";
  }
  return "";
}

struct Outcome {
  // Stays -1 only if no child result was stored; a child killed by a signal gives 128 plus the
  // signal number, so signal 11 reads as 139.
  int code = -1;
  std::string err;
};

// Runs the loader in a child with stderr going to a file.
Outcome inChild(const disk_fixture::TempDir& dir, const std::function<void()>& loader) {
  const std::string errFile = dir.file("stderr.txt");
  const pid_t pid = fork();
  if (pid == 0) {
    // Setup failures use 99 and 98, apart from the 0 and 1 the test expects. _exit also skips exit
    // handlers and buffered output copied from the parent.
    if (std::freopen(errFile.c_str(), "w", stderr) == nullptr) _exit(99);
    // The loaders open files by bare name, so the child has to stand in the folder of the test
    // disk.
    if (chdir(dir.path().c_str()) != 0) _exit(98);
    play_fixture::startPlatform();
    gfx_set_mode(20);
    gfx_set_page_size(kSurfaceWidth, kSurfaceHeight);
    // Runs for each case, so a spoiled game.dat ends the child here, before the loader is called.
    loadLevelList();
    makeLevelCurrent(0);
    loader();
    // Without this the child would return into the test and run the remaining cases a second time.
    // A loader that fails never gets here; it leaves through shutdown with status 1.
    std::exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  Outcome o;
  o.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  o.err = dir.read("stderr.txt");
  return o;
}

// Makes the named file of a good disk into the kind.
void spoil(const disk_fixture::TempDir& dir, const std::string& name, Kind kind) {
  const std::string path = dir.file(name);
  // Read before the file is removed, since several kinds are built from the good contents. The
  // removal is needed because mkdir and mkfifo fail on a name that exists.
  const std::string good = dir.read(name);
  std::remove(path.c_str());
  switch (kind) {
    case Kind::folder:
      ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
      break;
    case Kind::fifo:
      // Nothing ever writes to the FIFO, so a loader that opened it in the usual blocking way
      // would hang the test.
      ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
      break;
    case Kind::empty:
      ASSERT_TRUE(dir.write(name, std::string()));
      break;
    case Kind::truncated:
      ASSERT_TRUE(dir.write(name, good.substr(0, good.size() / 2)));
      break;
    case Kind::oversize:
      // The good file, then zeros up to 100 MB (a sparse file: cheap to make).
      ASSERT_TRUE(dir.write(name, good));
      // 100L << 20 is 104857600 bytes.
      ASSERT_EQ(truncate(path.c_str(), 100L << 20), 0);
      break;
    case Kind::denied:
      ASSERT_TRUE(dir.write(name, good));
      // Comes after the write, which would need the permission taken away here.
      ASSERT_EQ(chmod(path.c_str(), 0), 0);
      break;
    case Kind::missing:
      break;
  }
}

struct Case {
  const char* file;
  Kind kind;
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
  // Oversized map, tile and sprite files are expected to load, as their counted contents come
  // first and the zeros behind them aren't needed; game.dat is refused instead. The picture files
  // give the same "not found" message for each way they are spoiled, while the other level files
  // tell the kinds apart.
  const Case cases[] = {
      {"game.dat", Kind::folder, "Bad or missing file: Game.dat."},
      {"game.dat", Kind::fifo, "Bad or missing file: Game.dat."},
      {"game.dat", Kind::empty, "Game.dat: no level count"},
      {"game.dat", Kind::truncated, "Game.dat: a level lacks names"},
      {"game.dat", Kind::oversize, "Game.dat: too large"},
      {"game.dat", Kind::denied, "Bad or missing file: Game.dat."},
      {"map.map", Kind::folder, "map.map: not a file"},
      {"map.map", Kind::fifo, "map.map: not a file"},
      {"map.map", Kind::empty, "map.map: truncated"},
      {"map.map", Kind::truncated, "map.map: truncated"},
      {"map.map", Kind::oversize, nullptr},
      {"map.map", Kind::denied, "map.map: cannot be read"},
      {"map.map", Kind::missing, "map.map not found"},
      {"tiles.att", Kind::folder, "tiles.att: not a file"},
      {"tiles.att", Kind::fifo, "tiles.att: not a file"},
      {"tiles.att", Kind::empty, "tiles.att: truncated"},
      {"tiles.att", Kind::truncated, "tiles.att: truncated"},
      {"tiles.att", Kind::oversize, nullptr},
      {"tiles.att", Kind::denied, "tiles.att: cannot be read"},
      {"back.pcx", Kind::folder, "back.pcx not found"},
      {"back.pcx", Kind::fifo, "back.pcx not found"},
      {"back.pcx", Kind::empty, "back.pcx not found"},
      {"back.pcx", Kind::truncated, "back.pcx not found"},
      {"back.pcx", Kind::denied, "back.pcx not found"},
      {"fore.pcx", Kind::missing, "fore.pcx not found"},
      {"sprites.lst", Kind::folder, "sprites.lst: not a file"},
      {"sprites.lst", Kind::fifo, "sprites.lst: not a file"},
      {"sprites.lst", Kind::empty, "sprites.lst: no sprite file count"},
      {"sprites.lst", Kind::oversize, nullptr},
      {"sprites.lst", Kind::denied, "sprites.lst: cannot be read"},
      {"a.spr", Kind::folder, "a.spr: not a file"},
      {"a.spr", Kind::fifo, "a.spr: not a file"},
      {"a.spr", Kind::empty, "a.spr: truncated"},
      {"a.spr", Kind::truncated, "a.spr: truncated"},
      {"a.spr", Kind::oversize, nullptr},
      {"a.spr", Kind::denied, "a.spr: cannot be read"},
      {"a.spr", Kind::missing, "a.spr not found"},
  };
  const bool root = geteuid() == 0;  // root reads a file of mode 0 all the same
  for (const Case& c : cases) {
    if (c.kind == Kind::denied && root) continue;
    SCOPED_TRACE(std::string(c.file) + ", " + kindName(c.kind));
    // A new disk for each case, because spoil destroys a file of the old one.
    disk_fixture::TempDir dir;
    disk_fixture::writeLevelFiles(dir, 1);
    spoil(dir, c.file, c.kind);
    const std::string name = c.file;
    // These two files are read by loadSprites and the others by loadLevelMap or the level list, so
    // the loader follows from the name.
    const bool sprites = name == "sprites.lst" || name == "a.spr";
    const Outcome o = inChild(dir, sprites ? loadLevelSprites : loadLevel);
    if (c.err == nullptr) {
      EXPECT_EQ(o.code, 0) << o.err;
      // A child that succeeds leaves through std::exit, not shutdown, so not even the empty
      // message line is printed.
      EXPECT_EQ(o.err, "");
    } else {
      EXPECT_EQ(o.code, 1) << o.err;
      // The newline comes from shutdown. Comparing the whole text also catches any extra
      // diagnostics printed on the way.
      EXPECT_EQ(o.err, std::string(c.err) + "\n");
    }
  }
}

}  // namespace
