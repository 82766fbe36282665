#pragma once
#include <string>

namespace azmel {

// The fact-sheet browser: one ceremony at a time, in a ring, with searches.

void runFactSheetBrowser();

enum class BrowserAction { none, prev, person, year, movie, next, quit };

// The horizontal position an input stands for: the pointer's x, or a listed
// key's own position.
int browserPositionFor(int code, int pointerX);
BrowserAction browserActionAt(int position);
// True when the input ends the browser's wait.
bool browserInputTaken(int code, int pointerX, int pointerY);

// The record a search shows, or 0 when nothing changes.
int findPerson(const std::string& typed);  // first letter raised
int findYear(const std::string& typed);    // the last record when no year matches
int findMovie(const std::string& typed);

int previousRecord(int record);
int followingRecord(int record);

}  // namespace azmel
