/*
 * Reads the sprite list of the current level, then each sprite file it names, into one table of at
 * most 110 sprites, and hands that table out to the named image sets. The parsers only check and
 * measure the bytes they are given; loadSprites allocates, copies and ends the program on any
 * error. The first load creates the Sprite records and later loads refill the same ones, so
 * pointers to a record stay valid while its bitmap changes.
 */
#include "front/sprite_loader.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/data_files.h"
#include "front/game_data.h"
#include "front/startup.h"

namespace kelvo {

SpriteStore spriteStore;

namespace {

// The most a sprite set can need (110 sprites of 65535 pixels and their
// headers), and far more than a list of 110 names.
constexpr size_t kMaxSpriteFile = 2 + kMaxSprites * (16 + kMaxSpritePixels);
constexpr size_t kMaxListText = 1 << 16;
constexpr size_t kEntryHeader = 16;

// Bounds-checked little-endian reader.
struct Reader {
  const uint8_t* data;
  size_t size;
  size_t pos = 0;
  bool word(int16_t* v) {
    // pos never passes size, so the subtraction can't wrap around.
    if (size - pos < 2) return false;
    *v = static_cast<int16_t>(static_cast<uint16_t>(data[pos] | (data[pos + 1] << 8)));
    pos += 2;
    return true;
  }
};

}  // namespace

// Returns nullptr on success, otherwise the reason. Entries hold offsets into data rather than
// copies, so data must outlive their use. Bytes after the last counted sprite are ignored.
const char* parseSpriteSet(const uint8_t* data, size_t size, std::vector<SpriteEntry>* entries) {
  entries->clear();
  Reader r{data, size};
  int16_t m;
  if (!r.word(&m)) return "truncated";
  if (m < 0) return "bad sprite count";
  if (m > kMaxSprites) return "more than 110 sprites";
  for (int i = 0; i < m; ++i) {
    SpriteEntry e{};
    int16_t skipped;
    // Checked once for the whole header, which is why the results of the word calls below are not
    // tested.
    if (size - r.pos < kEntryHeader) return "truncated";
    r.word(&e.width);
    r.word(&e.height);
    r.word(&skipped);
    r.word(&skipped);
    for (int16_t& k : e.kept) r.word(&k);
    if (e.width < 0 || e.height < 0) return "bad sprite size";
    // Two int16_t values multiply to at most 1073676289, which fits even a 32-bit long.
    const long pixels = static_cast<long>(e.width) * e.height;
    if (pixels > kMaxSpritePixels) return "sprite over 65535 pixels";
    if (size - r.pos < static_cast<size_t>(pixels)) return "truncated";
    e.pixelOffset = r.pos;
    r.pos += static_cast<size_t>(pixels);
    entries->push_back(e);
  }
  return nullptr;
}

const char* parseSpriteList(const char* text, size_t size, std::vector<std::string>* names) {
  names->clear();
  size_t pos = 0;
  auto next = [&](std::string* word) {
    while (pos < size && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
    const size_t start = pos;
    // A zero byte ends the word and is never stepped over, so each later call finds an empty word
    // and the list ends there.
    while (pos < size && !std::isspace(static_cast<unsigned char>(text[pos])) && text[pos] != 0) {
      ++pos;
    }
    word->assign(text + start, pos - start);
    return !word->empty();
  };
  std::string word;
  if (!next(&word)) return "no sprite file count";
  long n = 0;
  for (char c : word) {
    // Testing n before it grows keeps it from overflowing: "1109" passes here, going from 110 to
    // 1109, and is refused after the loop, while a fifth digit is refused here.
    if (c < '0' || c > '9' || n > kMaxSprites) return "bad sprite file count";
    n = n * 10 + (c - '0');
  }
  if (n > kMaxSprites) return "bad sprite file count";
  for (long i = 0; i < n; ++i) {
    if (!next(&word)) return "fewer files than counted";
    if (word.size() > 255) return "bad file name";
    names->push_back(word);
  }
  return nullptr;
}

// Deals the table out in file order: the ship gets 0 to 2, the lives digits 3 to 11, and so on up
// to 50 to 56 for the second enemy. The counts add up to 57, the least loadSprites accepts.
void copyImageSets() {
  struct Slice {
    Sprite** set;
    int count;
  };
  const Slice slices[] = {{images.shipImages, 3},       {images.livesDigitImages, 9},
                          {images.hudImages, 3},        {images.bannerImages, 9},
                          {images.explosionAImages, 7}, {images.spareImages, 3},
                          {images.enemyImages, 9},      {images.bulletImages, 2},
                          {images.explosionBImages, 5}, {images.secondEnemyImages, 7}};
  int position = 0;
  for (const Slice& s : slices) {
    for (int i = 0; i < s.count; ++i) s.set[i] = spriteStore.spriteTable[position++];
  }
}

void loadSprites(bool first) {
  // Frees the bitmaps of the level before but keeps the records. If the new list is shorter, the
  // records left over stay at size 0 with no bitmap.
  for (int i = 0; i < spriteStore.spriteRecords; ++i) {
    std::free(spriteStore.spriteTable[i]->bitmap);
    spriteStore.spriteTable[i]->bitmap = nullptr;
    spriteStore.spriteTable[i]->width = 0;
    spriteStore.spriteTable[i]->height = 0;
  }

  const char* listName = levels.currentNames[kNameSpriteList];
  const DataFile list = readDataFile(listName, kMaxListText);
  if (list.status != DataRead::ok) fatalUnreadable(listName, list.status);
  std::vector<std::string> files;
  const char* error = parseSpriteList(list.bytes.data(), list.bytes.size(), &files);
  if (error != nullptr) fatalFile(listName, error);

  int loaded = 0;
  std::vector<SpriteEntry> entries;
  for (const std::string& file : files) {
    const DataFile set = readDataFile(file.c_str(), kMaxSpriteFile);
    if (set.status != DataRead::ok) fatalUnreadable(file.c_str(), set.status);
    const uint8_t* data = reinterpret_cast<const uint8_t*>(set.bytes.data());
    error = parseSpriteSet(data, set.bytes.size(), &entries);
    if (error != nullptr) fatalFile(file.c_str(), error);
    for (const SpriteEntry& e : entries) {
      if (loaded >= kMaxSprites) fatalFile(listName, "more than 110 sprites");
      if (!first && loaded >= spriteStore.spriteRecords) {
        fatalFile(listName, "more sprites than the first list");
      }
      const size_t pixels = static_cast<size_t>(e.width) * e.height;
      // malloc(0) may return nullptr, which would look like running out of memory, so an empty
      // sprite gets one byte.
      auto* bitmap = static_cast<uint8_t*>(std::malloc(pixels > 0 ? pixels : 1));
      if (bitmap == nullptr) fatalExit("out of bitmap memory");
      if (first) {
        auto* record = static_cast<Sprite*>(std::calloc(1, sizeof(Sprite)));
        if (record == nullptr) fatalExit("out of sprite memory");
        spriteStore.spriteTable[loaded] = record;
        spriteStore.spriteRecords = loaded + 1;
      }
      Sprite* s = spriteStore.spriteTable[loaded];
      std::memcpy(bitmap, data + e.pixelOffset, pixels);
      s->bitmap = bitmap;
      s->width = e.width;
      s->height = e.height;
      s->xOffset = 0;
      s->yOffset = 0;
      std::memcpy(s->kept, e.kept, sizeof s->kept);
      ++loaded;
    }
  }
  spriteStore.spriteCount = loaded;
  // Has to come before copyImageSets, which reads the first 57 records without checking.
  if (loaded < kMinSprites) fatalFile(listName, "fewer than 57 sprites");
  copyImageSets();
}

}  // namespace kelvo
