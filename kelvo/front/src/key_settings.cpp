/*
 * Turns the key and controller-button lists of the settings file into bindings for the ship's
 * actions. Each value is split at commas, each name is looked up, and the finished list replaces
 * the binding in the shared controls. An absent entry leaves its binding as it was, and so does a
 * list with an unknown name.
 */
#include "front/key_settings.h"

#include <vpc/key_names.h>
#include <vpc/pad.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/ship.h"

namespace kelvo {

namespace {

// The name is the settings key, also used with "pad." in front; the action's value picks the slot
// in the bindings, so the order here is free.
constexpr struct {
  const char* name;
  ShipAction action;
} kActions[] = {{"right", ShipAction::Right},
                {"left", ShipAction::Left},
                {"down", ShipAction::Down},
                {"up", ShipAction::Up},
                {"fire", ShipAction::Fire}};

// "Left Alt, Z" gives "Left Alt" and "Z": blanks around a name go, those inside stay. An empty
// piece is kept as an empty name and reaches the lookup.
std::vector<std::string> names(const std::string& list) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t comma = list.find(',', start);
    std::string name = list.substr(start, comma == std::string::npos ? comma : comma - start);
    const size_t first = name.find_first_not_of(" \t");
    const size_t last = name.find_last_not_of(" \t");
    out.push_back(first == std::string::npos ? "" : name.substr(first, last - first + 1));
    if (comma == std::string::npos) return out;
    start = comma + 1;
  }
}

// The line's keys or buttons, or false (with the line on stderr) when a name is none.
template <typename T, typename Find>
bool readList(const std::string& key, const std::string& value, const char* what, Find find,
              std::vector<T>* out) {
  // Filled apart from out, so that a bad name late in the list cannot leave half a binding.
  std::vector<T> list;
  for (const std::string& name : names(value)) {
    T item{};
    if (!find(name, &item)) {
      std::fprintf(stderr, "kelvo: settings.ini: %s=%s: \"%s\" is not a %s; the default is used\n",
                   key.c_str(), value.c_str(), name.c_str(), what);
      return false;
    }
    list.push_back(item);
  }
  *out = std::move(list);
  return true;
}

}  // namespace

void applyKeySettings(const desktopkit::KeyValueFile& file) {
  for (const auto& a : kActions) {
    const size_t i = size_t(a.action);
    if (const auto value = file.get(a.name)) {
      auto key = [](const std::string& name, uint8_t* scan) {
        *scan = vpc::key_scan_by_name(name);
        return *scan != 0;
      };
      readList<uint8_t>(a.name, *value, "key", key, &controls.bindings.keys[i]);
    }
    const std::string padKey = std::string("pad.") + a.name;
    if (const auto value = file.get(padKey)) {
      auto button = [](const std::string& name, vpc::PadButton* b) {
        return vpc::pad_button_by_name(name, b);
      };
      readList<vpc::PadButton>(padKey, *value, "controller button", button,
                               &controls.bindings.pad[i]);
    }
  }
}

}  // namespace kelvo
