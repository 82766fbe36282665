#include "builders.h"

// Placeholder until this part of the disk is built.
bool buildKelvoDisk(const std::string&, const std::string&) { return true; }
