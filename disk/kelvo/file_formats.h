#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"
#include "palette.h"

// Encoders of the data files the game reads.
namespace kdisk {

using Bytes = std::vector<uint8_t>;

// A sprite-set file: a count, then per sprite its size, two reserved words, four
// kept words and the pixels bottom row first.
Bytes encodeSpriteSet(const std::vector<Image>& sprites);
// 8-bit mono PCM RIFF WAVE; samples centred on 128.
Bytes encodeWav(const std::vector<uint8_t>& samples, int rate);
// A level map: width, height, the background layer then the foreground layer, each
// column by column with the top row first. Layers are indexed [column][row].
Bytes encodeMap(const std::vector<std::vector<uint8_t>>& background,
                const std::vector<std::vector<uint8_t>>& foreground);

Bytes textBytes(const std::string& text);

}  // namespace kdisk
