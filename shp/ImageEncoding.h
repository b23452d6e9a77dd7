#pragma once
// Turning canvases back into SHP (TS) bytes: a box of a canvas as raw or run-length data, and a
// whole file assembled from encoded images. The sample generator and the test fixtures build their
// files with these; the editor's own Save As stores raw boxes through its writer.
#include <cstdint>
#include <vector>

#include "shp/Canvas.h"

// The pixels at columns X .. X + CX - 1 and rows Y .. Y + CY - 1 of a canvas.
struct TImageBox {
  int X = 0;
  int Y = 0;
  int CX = 0;
  int CY = 0;
};

// Raw data: CY rows of CX bytes, top to bottom, left to right. The box must lie inside the canvas.
std::vector<uint8_t> EncodeRaw(const T_SHP_Canvas& canvas, const TImageBox& box);

// Run-length data: one line per box row, a 16-bit length counting its own two bytes, then a code
// per pixel (nonzero index) or a zero followed by a count of up to 255 transparent pixels.
// Transparency at the end of a row is left out: the reader leaves unplaced pixels at 0.
std::vector<uint8_t> EncodeRunLength(const T_SHP_Canvas& canvas, const TImageBox& box);

// The codes of one row of pixels, without the line length (shared by both callers above and the
// fixtures, which write lines of their own).
std::vector<uint8_t> RunLengthCodes(const uint8_t* pixels, int count, int step = 1);

struct TEncodedImage {
  TImageBox Box;
  uint32_t Compression = 0;   // 3 for run-length data, 0 for raw
  std::vector<uint8_t> Data;  // what EncodeRaw or EncodeRunLength made; empty for no content
};

// A complete file: the 8-byte header, one 24-byte header per image and the data of the images in
// order, each image's offset pointing at its own data.
std::vector<uint8_t> AssembleShpFile(int width, int height,
                                     const std::vector<TEncodedImage>& images);
