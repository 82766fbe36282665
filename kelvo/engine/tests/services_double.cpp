/*
 * Keeps one shared record of what the engine asked for: a test empties it with reset, lets the
 * engine fill it and reads it through calls. Effects and texts stay in call order, while sound
 * toggles and cleared screens are just counted. Level file names sit in a second shared table,
 * where a change lasts until the next reset.
 */
#include "services_double.h"

#include <array>

namespace {

services_double::Calls recorded;

const std::array<std::string, 6> kDefaultNames = {"map.map",  "back.pcx", "tiles.att",
                                                  "fore.pcx", "none.dat", "sprites.lst"};
std::array<std::string, 6> names = kDefaultNames;

}  // namespace

namespace services_double {

Calls& calls() {
  return recorded;
}

void reset() {
  recorded = {};
  names = kDefaultNames;
}

void setLevelFileName(kelvo::LevelName name, const std::string& file) {
  names[name] = file;
}

}  // namespace services_double

namespace kelvo {

void playEffect(Effect effect) {
  recorded.effects.push_back(effect);
}

void toggleSound() {
  ++recorded.soundToggles;
}

void drawText(const char* text, int x, int y) {
  recorded.texts.push_back({text, x, y});
}

void drawTextCentred(const char* text, int x1, int x2, int y) {
  recorded.texts.push_back({text, x1, y, x2});
}

void clearScreen() {
  ++recorded.screensCleared;
}

const char* levelFileName(LevelName name) {
  // The pointer leads into the table's own string, so it must not be kept across setLevelFileName
  // or reset.
  return names[name].c_str();
}

void fatalExit(const char* message) {
  throw services_double::FatalExit(message);
}

void fatalNotFound(const char* file) {
  throw services_double::FatalExit(std::string(file) + " not found");
}

}  // namespace kelvo
