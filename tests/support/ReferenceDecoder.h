#pragma once
// A second SHP (TS) image decoder, written straight from the rules with one bounds check per byte
// read and per pixel placed. The reader decodes whole runs at a time; the model tests and the fuzz
// targets compare the two, so a shortcut that changes one pixel or one verdict shows up. Plain
// C++ without the test framework, so that the fuzz build can use it as well.
#include <cstdint>
#include <optional>
#include <vector>

#include "shp/Canvas.h"

// The canvas image `index` of `file` decodes to, or nothing when the image is not valid (its
// header outside the file, no positive size, a negative canvas size, a read outside the file or a
// pixel outside the canvas).
std::optional<T_SHP_Canvas> ReferenceDecode(const std::vector<uint8_t>& file, int index);
