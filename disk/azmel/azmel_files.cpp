#include "builders.h"

// Placeholder until this part of the disk is built.
bool buildAzmelFiles(const std::string&, const std::string&) { return true; }
