#pragma once

namespace azmel {

struct InputSource;

// What the program running the toolkit hands it: the command line the start-up
// steps read, and where keys and the mouse come from (tests put in their own).
struct Host {
  int argc = 0;
  char** argv = nullptr;
  const InputSource* input = nullptr;  // null: the platform's keyboard and mouse
};
extern Host host;

}  // namespace azmel
