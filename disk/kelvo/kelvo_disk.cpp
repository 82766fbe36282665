// Writes the shooter's data disk: the level list, five levels of maps, tile
// pictures and sprite sets, the three pictures and the four sounds.
#include <disksupport/output.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "builders.h"
#include "file_formats.h"
#include "lettering.h"
#include "level_art.h"
#include "pictures.h"
#include "sound_synth.h"
#include "sprite_art.h"

namespace {

using namespace kdisk;

// Collects the outcome of the whole build: ok starts true and, once false, stays false.
struct Writer {
  std::string out;
  bool ok = true;
  void file(const std::string& name, const Bytes& bytes) {
    // The write stands before && ok so that it still runs after an earlier failure; the other way
    // round, later files would be skipped.
    ok = disksupport::writeIfChanged(out + "/" + name, bytes) && ok;
  }
  void fail(const std::string& what) {
    std::fprintf(stderr, "disktool: kelvo: %s\n", what.c_str());
    ok = false;
  }
};

Bytes encodePcx(const Image& img, const Palette& pal) {
  return disksupport::encodePcx256(img.w, img.h, img.px, pal);
}

std::string numbered(const char* stem, int level, const char* ext) {
  // Levels count from 0 in the code and from 1 in file names: level 0 gives level1.map.
  return stem + std::to_string(level + 1) + ext;
}

const char* const kLevelTitles[kLevels] = {"The burning home world", "Orbit", "The asteroid belt",
                                           "The enemy fleet", "The mother ship"};

}  // namespace

// Returns early only when the output directory cannot be created. Later problems are reported and
// clear ok while the build goes on, so one run shows them all.
bool buildKelvoDisk(const std::string& /*src*/, const std::string& out) {
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  Writer w{out};
  if (ec) {
    w.fail("cannot create " + out + ": " + ec.message());
    return false;
  }

  // Sprite sets: one shared file before and two after each level's enemies, so each
  // level's list yields the 57 table positions in order.
  const std::vector<Image> common = commonSprites();
  // A different count would shift every sprite after this set. With 34 here, the level's nine
  // enemies start at position 34 and the next set at 43.
  if (common.size() != 34) w.fail("the shared sprite set must fill table positions 0 to 33");
  w.file("kcommon.spr", encodeSpriteSet(common));
  w.file("kbullet.spr", encodeSpriteSet(bulletSprites()));
  w.file("kexplb.spr", encodeSpriteSet(explosionBSprites()));

  // game.dat starts with the number of levels, followed by one line of six file names for each,
  // gathered in the loop and written after it.
  std::string gameDat = std::to_string(kLevels) + "\n";
  for (int l = 0; l < kLevels; ++l) {
    const std::string map = numbered("level", l, ".map"), back = numbered("back", l, ".pcx"),
                      attr = numbered("back", l, ".att"), fore = numbered("fore", l, ".pcx"),
                      info = numbered("level", l, ".txt"), list = numbered("sprites", l, ".lst"),
                      foeA = numbered("kfoe", l, "a.spr"), foeB = numbered("kfoe", l, "b.spr");
    gameDat += map + " " + back + " " + attr + " " + fore + " " + info + " " + list + "\n";

    const LevelArt art = buildLevel(l);
    if (art.tilesUsed > kTileSheetTiles) w.fail(back + ": more than 240 tiles");
    if (art.layoutBroken) w.fail(map + ": a fixed placement does not fit the map");
    if (art.foregroundUsed > kForegroundTiles) w.fail(fore + ": more than 28 foreground tiles");
    w.file(map, encodeMap(art.back, art.fore));
    w.file(back, encodePcx(art.background, art.palette));
    w.file(attr, Bytes(art.attributes.begin(), art.attributes.end()));
    w.file(fore, encodePcx(art.foreground, art.palette));
    w.file(info, textBytes(std::string("Level ") + std::to_string(l + 1) + ": " + kLevelTitles[l] +
                           "\n"));

    w.file(foeA, encodeSpriteSet(enemySprites(l)));
    w.file(foeB, encodeSpriteSet(secondEnemySprites(l)));
    // The leading 5 is the number of files named below it. Their order fixes the table positions:
    // 34 shared, 9 enemies and 7 second enemies leave 7 of the 57 for bullets and explosions.
    w.file(list,
           textBytes("5\nkcommon.spr\n" + foeA + "\nkbullet.spr\nkexplb.spr\n" + foeB + "\n"));
  }
  w.file("game.dat", textBytes(gameDat));

  const Picture pictures[3] = {titlePicture(), objectsPicture(), gameWonPicture()};
  // Matched to the pictures by index, so both lists must keep the same order.
  const char* const pictureNames[3] = {"main.pcx", "obj.pcx", "gclear.pcx"};
  for (int i = 0; i < 3; ++i)
    w.file(pictureNames[i], encodePcx(pictures[i].image, pictures[i].palette));

  // Asked after the levels and pictures are painted, as it takes no argument and can only report
  // on text painted so far.
  if (missingGlyphs() > 0) w.fail("a painted text uses a character the lettering lacks");

  w.file("laser.wav", encodeWav(laserSound(), kSampleRate));
  w.file("wooeep.wav", encodeWav(wooeepSound(), kSampleRate));
  w.file("boom.wav", encodeWav(boomSound(), kSampleRate));
  w.file("rumble.wav", encodeWav(rumbleSound(), kSampleRate));
  return w.ok;
}
