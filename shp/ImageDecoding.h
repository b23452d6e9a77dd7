#pragma once
// Turning the bytes of one image into its canvas, raw data and run-length lines alike. Both keep
// the bounds rule: no byte is read outside the file and no pixel is written outside the canvas.
// An image that would break it is not decoded (false), and whatever its canvas holds by then is
// of no use. The canvas comes in with the file's size and every pixel transparent.
#include <cstddef>
#include <cstdint>

#include "shp/Canvas.h"
#include "shp/ShpLayout.h"

// Raw data: the box's rows top to bottom, one byte per pixel.
bool DecodeRawImage(const uint8_t* file, std::size_t fileSize, const TSHPImageHeader& header,
                    T_SHP_Canvas& canvas);

// Run-length lines, one per box row. The header's CX and CY must be positive.
bool DecodeRunLengthImage(const uint8_t* file, std::size_t fileSize, const TSHPImageHeader& header,
                          T_SHP_Canvas& canvas);
