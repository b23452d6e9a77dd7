#pragma once
// The square brush: which columns (or rows) one stamp covers. Columns and rows are decided
// independently by the same rule, so a stamp is the product of two spans.
#include <cstdint>

struct TStampSpan {
  int64_t First = 0;  // first column (or row) painted
  int64_t End = 0;    // one past the last column (or row) painted; End <= First paints nothing
};

// The span a brush of edge length `size` covers around `position`. Size 1 covers the position
// itself. Larger sizes start at position - size/2 and end size/2 further on, both rounded to the
// nearest integer with halves going to the even one, so a size-2 stamp has the pointer at its
// last pixel and a size-3 stamp always starts on an even position (3 and 4 both give 2..4).
// The result may lie outside the frame; painting clamps each pixel into it.
TStampSpan BrushStampSpan(int64_t position, int32_t size);
