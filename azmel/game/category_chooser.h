#pragma once

namespace azmel {

// The SetUp screen's category chooser: the user picks the category of one
// colour (1..5) from pages of ten.
void chooseCategory(int colour);

// The chooser's letter band on a click (1 = "A" ... 10 = "J"), 0 for none.
int chooserLetterForClick(int screenX, int screenY);

}  // namespace azmel
