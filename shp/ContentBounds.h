#pragma once
// The content box of a frame: the smallest rectangle holding every pixel that is not transparent
// (index 0). Shadow (1) and remap indices are content like any other.
#include "base/Rect.h"
#include "shp/Canvas.h"

// The content box of the first width x height pixels of canvas. Only pixels inside both that size
// and the canvas itself are looked at, so a canvas that does not match its document is never read
// outside its own storage.
//
// The search shrinks inwards from each edge and stops at the first content it meets, instead of
// visiting every pixel: a sprite frame is mostly transparent margin around a small figure, and the
// columns are contiguous, so whole columns are skipped a machine word at a time.
//
// Left and Top are the first content column and row; Right and Bottom are one past the last.
// A frame without content has the box (0, 0, 0, 0).
TRect ContentBounds(const T_SHP_Canvas& canvas, int width, int height);
