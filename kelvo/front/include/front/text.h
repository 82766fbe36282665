#pragma once

// Bitmap text of the shooter: 5-row glyphs drawn with gfx_draw_mono (drawText
// and drawTextCentred, declared with the engine's services), placed with
// screenX and screenY of the view.
#include "engine/services.h"
#include "engine/tile_map.h"

namespace kelvo {}  // namespace kelvo
