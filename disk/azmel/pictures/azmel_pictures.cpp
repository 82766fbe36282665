#include "builders.h"

// Placeholder until this part of the disk is built.
bool buildAzmelPictures(const std::string&, const std::string&) { return true; }
