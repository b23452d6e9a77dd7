#pragma once
// The flood fill's walk over a 4-connected region of one palette index.
#include <cstdint>
#include <functional>

#include "shp/Canvas.h"

// Visits every pixel 4-connected to (x, y) through pixels holding `target` (diagonal contact does
// not connect), depth first: a pixel is taken when it lies inside the canvas and holds `target`,
// is handed to `setPixel` at once, and then its neighbours left, right, above and below are walked
// in that order, each one's whole walk finishing before the next is tried.
//
// `setPixel` must leave the pixel holding something other than `target` (the fill writes its own
// colour, which differs); that is what stops a pixel being taken twice. Pending positions live in
// an explicit work list, not in nested calls, so a region as large as the biggest frame cannot
// exhaust the call stack. A start outside the canvas visits nothing.
void FloodFillWalk(const T_SHP_Canvas& canvas, int x, int y, uint8_t target,
                   const std::function<void(int x, int y)>& setPixel);
