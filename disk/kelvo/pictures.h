#pragma once
#include "canvas.h"
#include "palette.h"

// The three full-screen pictures: the title with its menu, the bonus objects of the
// help, and the picture of the won game.
namespace kdisk {

struct Picture {
  Image image;  // 320 x 200
  Palette palette;
};

Picture titlePicture();
Picture objectsPicture();
Picture gameWonPicture();

}  // namespace kdisk
