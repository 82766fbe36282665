/*
 * Encodes a pixel array as a PNG through libpng, one row at a time, and reports success only when
 * both encoding and closing worked. A failure part way leaves the partial file for the caller to
 * remove.
 */
#include "png_file.h"

#include <png.h>

#include <cstdio>

namespace vpc::detail {

bool write_png(const std::string& path, int width, int height,
               const std::vector<uint32_t>& pixels) {
  if (width <= 0 || height <= 0 || pixels.size() < size_t(width) * height) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<png_byte> row(size_t(width) * 3);
  bool ok = false;
  // libpng reports an error by jumping back here, which skips the block; row is built earlier so
  // that no jump passes over its destructor.
  if (png && info && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, f);
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
      const uint32_t* src = pixels.data() + size_t(y) * width;
      for (int x = 0; x < width; ++x) {
        row[x * 3] = png_byte(src[x] >> 16);
        row[x * 3 + 1] = png_byte(src[x] >> 8);
        row[x * 3 + 2] = png_byte(src[x]);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  // fclose stands first so that it runs after a failed encode too; it also catches buffered bytes
  // that could not be flushed.
  return std::fclose(f) == 0 && ok;
}

}  // namespace vpc::detail
