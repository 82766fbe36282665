#pragma once

namespace azmel {

// Push buttons in four sizes, raised and pressed. x, y is the top-left corner
// in viewport coordinates. The press operations show the pressed look for
// 150 ms and then draw the button raised again.

void drawButton(int x, int y, const char* caption, bool underline = true);  // 60 x 25
void pressButton(int x, int y, const char* caption, bool underline = true);
void drawSquareButton(int x, int y, const char* caption, bool underline = true);  // 30 x 25
void pressSquareButton(int x, int y, const char* caption, bool underline = true);
void drawSmallButton(int x, int y, const char* caption, bool underline = true);  // 40 x 18
void pressSmallButton(int x, int y, const char* caption, bool underline = true);
void drawSizedButton(int x, int y, int w, int h, const char* caption, bool underline);
void pressSizedButton(int x, int y, int w, int h, const char* caption, bool underline);

}  // namespace azmel
