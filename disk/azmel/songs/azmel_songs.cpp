#include "builders.h"

// Placeholder until this part of the disk is built.
bool buildAzmelSongs(const std::string&, const std::string&) { return true; }
