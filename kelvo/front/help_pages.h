#pragma once

// The help pages (title key R) and the options page (title key O).
// PLACEHOLDER until those pages are built.

void helpPages();
void optionsPage();
