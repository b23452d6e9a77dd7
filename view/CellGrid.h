#pragma once
// The pixel grid of the frame view: thin lines between the cells of a magnified frame, so single
// pixels can be told apart. Each line is one screen pixel wide and lies on the first screen column
// (or row) of the cell to its right (or below it); the frame's outer edges get none. A line pixel
// takes a shade that stands out from the cell colour it covers.
#include <cstddef>

#include "view/FrameRender.h"

// Zoom from which the grid is drawn: below it, lines would cover too much of each cell.
inline constexpr int kCellGridMinimumZoom = 4;

// The line colour over a cell of colour c: darker over a light cell, lighter over a dark one.
TScreenPixel CellGridShade(TScreenPixel c);

// Draws the lines of the cells of range into dest, laid out as RenderCells writes them (the top
// left pixel is that of cell (Left, Top), strideInPixels apart from row to row). Nothing below
// kCellGridMinimumZoom.
void DrawCellGrid(const TRect& range, int zoom, TScreenPixel* dest, std::ptrdiff_t strideInPixels);
