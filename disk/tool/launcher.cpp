#include "builders.h"

// Placeholder until this part of the disk is built.
bool buildLauncher(const std::string&, const std::string&) { return true; }
