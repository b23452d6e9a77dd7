#pragma once
// PNG images as frames, for the editor and shp-tool: frames go out as 8-bit indexed images whose
// pixel values are the frame's palette indices; indexed images come back in with their indices,
// truecolour and greyscale ones through the palette in use.
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "palette/Colour.h"
#include "palette/NearestColour.h"
#include "shp/Canvas.h"

// A PNG that cannot be read or made, or that is not what was asked for. The message names the
// file and says what is wrong with it.
class EPngError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The bytes of an 8-bit indexed PNG of the canvas: one pixel per canvas pixel, its value the
// palette index, the colour table taken from colours (red in the low byte), and index 0 marked
// fully transparent. The canvas must hold pixels.
std::vector<uint8_t> EncodeIndexedPng(const T_SHP_Canvas& canvas,
                                      const std::array<TColor, 256>& colours);

// What a PNG file's header says.
struct TPngHeader {
  uint32_t Width = 0;
  uint32_t Height = 0;
  int ColourType = 0;  // PNG_COLOR_TYPE_*
  int BitDepth = 0;
  bool IsIndexed() const;
  std::string ColourTypeName() const;
};

// Reads only the header of a PNG file. Throws EPngError naming the file when it cannot be read or
// is not a PNG.
TPngHeader ReadPngHeader(const std::string& fileName);

// Reads a PNG of any kind into a canvas of its size. An indexed image gives its indices as they
// are; a truecolour or greyscale one (any bit depth, with or without alpha) gives each pixel the
// index `nearest` finds for it, or, without `nearest`, is refused. The image is read a row at a
// time, so the memory needed is the canvas's and a few rows'. Throws EPngError naming the file
// when it cannot be read, is not a PNG, or its frame cannot fit in the memory available.
T_SHP_Canvas ReadPngAsFrame(const std::string& fileName, TNearestColour* nearest);
