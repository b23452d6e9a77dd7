#pragma once
// Turning canvases back into SHP (TS) bytes: a box of a canvas as raw or run-length data, and a
// whole file assembled from encoded images. The sample generator and the test fixtures build their
// files with these; the editor's own Save As stores raw boxes through its writer.
#include <cstdint>
#include <vector>

#include "base/Rect.h"
#include "shp/Canvas.h"
#include "shp/ShpLayout.h"

// Raw data: the box's rows top to bottom, each left to right. The box must lie inside the canvas
// (std::invalid_argument otherwise).
std::vector<uint8_t> EncodeRaw(const T_SHP_Canvas& canvas, const TRect& box);

// Run-length data: one line per box row, a 16-bit length counting its own two bytes, then a code
// per pixel (nonzero index) or a zero followed by a count of up to 255 transparent pixels.
// Transparency at the end of a row is left out: the reader leaves unplaced pixels at 0.
std::vector<uint8_t> EncodeRunLength(const T_SHP_Canvas& canvas, const TRect& box);

// The codes of one row of pixels, without the line length (shared by both callers above and the
// fixtures, which write lines of their own).
std::vector<uint8_t> RunLengthCodes(const TPaletteIndex* pixels, int count, int step = 1);

struct TEncodedImage {
  TRect Box;                                  // an empty box is written as no image
  uint32_t Compression = kShpCompressionRaw;  // or kShpCompressionRunLength
  std::vector<uint8_t> Data;  // what EncodeRaw or EncodeRunLength made; empty for no content
  TImageHeaderTail Tail{};    // bytes 12 to 19 of the image header
};

// A complete file: the 8-byte header, one 24-byte header per image and the data of the images in
// order, each image's offset pointing at its own data.
std::vector<uint8_t> AssembleShpFile(int width, int height,
                                     const std::vector<TEncodedImage>& images);
