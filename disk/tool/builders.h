#pragma once
#include <string>

// One builder per part of the disk. Each reads its sources below src (the disk/
// folder of the repository) and writes its files into out. Returns false after
// printing what went wrong.
bool buildKelvoDisk(const std::string& src, const std::string& out);
bool buildAzmelPictures(const std::string& src, const std::string& out);
bool buildAzmelSongs(const std::string& src, const std::string& out);
bool buildAzmelFiles(const std::string& src, const std::string& out);
bool buildLauncher(const std::string& src, const std::string& out);
