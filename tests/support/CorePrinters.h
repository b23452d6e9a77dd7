#pragma once
// How a failing comparison shows the core's value types: a rectangle by its corners, a canvas by
// its size and pixels, instead of GoogleTest's dump of their bytes. The build puts this header
// in front of every test file, so each type prints the same way in all of them (a file that
// missed it would print bytes, and two printers of one type would break the one-definition rule).
#include <ostream>

#include "base/Rect.h"
#include "shp/Canvas.h"

// "(left, top)-(right, bottom)", the corners as the rectangle holds them.
void PrintTo(const TRect& rect, std::ostream* os);

// "width x height" and then the pixels a row per line, as CanvasText writes them; of a large
// canvas only its top left corner.
void PrintTo(const T_SHP_Canvas& canvas, std::ostream* os);
