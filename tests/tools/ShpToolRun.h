#pragma once
// Running the built shp-tool as a user does, and reading and writing the PNGs it deals in with
// libpng directly (not through the tool's own PNG code).
#include <fcntl.h>
#include <png.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shp/Canvas.h"
#include "tests/support/TempDir.h"

extern char** environ;

struct TToolResult {
  int Status = -1;
  std::string Out;
  std::string Err;
};

inline std::string ReadText(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The file name in quotes, as the messages show it.
inline std::string Quoted(const std::string& name) {
  std::string quoted = "\"";
  quoted.append(name).push_back('"');
  return quoted;
}

// Runs shp-tool with the arguments; its output goes through files in scratch. With a file size
// limit the tool runs as under `ulimit -f`: no file it writes may grow past that many bytes.
inline TToolResult RunTool(const TTempDir& scratch, const std::vector<std::string>& arguments,
                           rlim_t fileSizeLimit = RLIM_INFINITY) {
  const std::string outFile = scratch.File(".tool-out"), errFile = scratch.File(".tool-err");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  std::vector<std::string> all = {SHP_TOOL_PATH};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : all) argv.push_back(argument.data());
  argv.push_back(nullptr);
  TToolResult result;
  pid_t child = 0;
  // The child takes the limit it is started with; this process has it only for that moment.
  rlimit own{};
  getrlimit(RLIMIT_FSIZE, &own);
  rlimit limited{std::min(fileSizeLimit, own.rlim_max), own.rlim_max};
  setrlimit(RLIMIT_FSIZE, &limited);
  const int spawned = posix_spawn(&child, SHP_TOOL_PATH, &actions, nullptr, argv.data(), environ);
  setrlimit(RLIMIT_FSIZE, &own);
  if (spawned == 0) {
    int status = 0;
    waitpid(child, &status, 0);
    result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  result.Out = ReadText(outFile);
  result.Err = ReadText(errFile);
  std::remove(outFile.c_str());
  std::remove(errFile.c_str());
  return result;
}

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
// Indexed images get a greyscale palette of 2^bitDepth entries.
inline bool WritePng(const std::string& file, int width, int colourType, int bitDepth,
                     std::vector<std::vector<uint8_t>> rows, bool interlaced = false) {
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
