#pragma once
// libpng's own read of a whole PNG into one picture of red, green, blue and alpha, with the
// transformations the import asks for: the work no import of a truecolour image can skip, and
// so the baseline the imports are measured against.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/PngFiles.h"

namespace bench_detail {
inline bool DecodeWhole(png_structp png, png_infop info, std::FILE* file, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_read_info(png, info);
  png_set_expand(png);
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  return true;
}
}  // namespace bench_detail

// Reads `file`, which must be width x height, into `picture` (width * height * 4 bytes, made by
// the caller so that the read itself is all that is timed). False when libpng cannot read it.
inline bool LibpngReadRgba(const std::string& file, int width, int height,
                           std::vector<uint8_t>& picture) {
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  for (std::size_t y = 0; y < rows.size(); ++y)
    rows[y] = picture.data() + y * static_cast<std::size_t>(width) * 4;
  png_test_detail::TStructs s;
  s.File = std::fopen(file.c_str(), "rb");
  if (!s.File) return false;
  s.Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  s.Info = png_create_info_struct(s.Png);
  return bench_detail::DecodeWhole(s.Png, s.Info, s.File, rows.data());
}
