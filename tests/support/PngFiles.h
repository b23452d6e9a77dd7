#pragma once
// Reading and writing PNGs in tests with libpng directly, not through the editor's own PNG code.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

#include "shp/Canvas.h"

// A PNG as libpng reads it, with 1, 2 and 4-bit samples widened to a byte each.
struct TPngImage {
  int Width = 0;
  int Height = 0;
  int ColourType = -1;
  int BitDepth = 0;
  std::vector<std::vector<uint8_t>> Rows;
  std::vector<png_color> Palette;
  std::vector<uint8_t> Alphas;  // tRNS entries of an indexed image
};

namespace png_test_detail {
struct TStructs {
  png_structp Png = nullptr;
  png_infop Info = nullptr;
  std::FILE* File = nullptr;
  bool Writing = false;
  ~TStructs() {
    if (Writing)
      png_destroy_write_struct(&Png, &Info);
    else
      png_destroy_read_struct(&Png, &Info, nullptr);
    if (File) std::fclose(File);
  }
};
inline bool ReadAll(png_structp png, png_infop info) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_png(png, info, PNG_TRANSFORM_PACKING, nullptr);
  return true;
}
inline bool WriteAll(png_structp png, png_infop info, std::FILE* file, png_bytepp rows,
                     int transforms) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_rows(png, info, rows);
  png_write_png(png, info, transforms, nullptr);
  return true;
}
}  // namespace png_test_detail

// Reads a PNG; Width stays 0 when it cannot be read.
inline TPngImage ReadPng(const std::string& file) {
  TPngImage image;
  png_test_detail::TStructs s;
  s.File = std::fopen(file.c_str(), "rb");
  if (!s.File) return image;
  s.Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  s.Info = png_create_info_struct(s.Png);
  png_init_io(s.Png, s.File);
  if (!png_test_detail::ReadAll(s.Png, s.Info)) return image;
  image.Width = static_cast<int>(png_get_image_width(s.Png, s.Info));
  image.Height = static_cast<int>(png_get_image_height(s.Png, s.Info));
  image.ColourType = png_get_color_type(s.Png, s.Info);
  image.BitDepth = png_get_bit_depth(s.Png, s.Info);
  const png_bytepp rows = png_get_rows(s.Png, s.Info);
  const std::size_t rowBytes = png_get_rowbytes(s.Png, s.Info);
  for (int y = 0; y < image.Height; ++y) image.Rows.emplace_back(rows[y], rows[y] + rowBytes);
  png_colorp palette = nullptr;
  int colours = 0;
  if (png_get_PLTE(s.Png, s.Info, &palette, &colours))
    image.Palette.assign(palette, palette + colours);
  png_bytep alphas = nullptr;
  int alphaCount = 0;
  if (png_get_tRNS(s.Png, s.Info, &alphas, &alphaCount, nullptr))
    image.Alphas.assign(alphas, alphas + alphaCount);
  return image;
}

// Writes a PNG of the given rows (one byte per sample; packed by libpng for depths below 8).
// Indexed images get a greyscale palette of 2^bitDepth entries. A truecolour or greyscale image
// may name one colour as fully transparent (a tRNS colour key).
inline bool WritePng(const std::string& file, int width, int colourType, int bitDepth,
                     std::vector<std::vector<uint8_t>> rows, bool interlaced = false,
                     const png_color_16* transparent = nullptr) {
  png_test_detail::TStructs s;
  s.Writing = true;
  s.File = std::fopen(file.c_str(), "wb");
  if (!s.File) return false;
  s.Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  s.Info = png_create_info_struct(s.Png);
  png_set_IHDR(s.Png, s.Info, static_cast<png_uint_32>(width),
               static_cast<png_uint_32>(rows.size()), bitDepth, colourType,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette;
  if (colourType == PNG_COLOR_TYPE_PALETTE) {
    for (int i = 0; i < (1 << bitDepth); ++i) {
      const auto v = static_cast<png_byte>(i * 255 / ((1 << bitDepth) - 1));
      palette.push_back({v, v, v});
    }
    png_set_PLTE(s.Png, s.Info, palette.data(), static_cast<int>(palette.size()));
  }
  if (transparent) png_set_tRNS(s.Png, s.Info, nullptr, 0, transparent);
  std::vector<png_bytep> pointers;
  for (auto& row : rows) pointers.push_back(row.data());
  return png_test_detail::WriteAll(s.Png, s.Info, s.File, pointers.data(),
                                   bitDepth < 8 ? PNG_TRANSFORM_PACKING : 0);
}

// The PNG's pixel values as a canvas, for comparing with frames.
inline T_SHP_Canvas CanvasOfPng(const TPngImage& image) {
  T_SHP_Canvas canvas(image.Width, image.Height);
  for (int y = 0; y < image.Height; ++y)
    for (int x = 0; x < image.Width; ++x) canvas[x][y] = image.Rows[y][x];
  return canvas;
}
