#pragma once

// Bitmap text of the shooter: 5-row glyphs drawn with gfx_draw_mono in the
// current colour. Positions are page-memory pixels; y is the text's bottom row.
void drawText(const char* text, int x, int y);
// Centred between x1 and x2 on row y.
void drawTextCentred(const char* text, int x1, int x2, int y);

// Screen positions relative to the visible window, on the displayed page.
int screenX(int x);
int screenY(int y);
