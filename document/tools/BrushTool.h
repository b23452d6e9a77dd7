#pragma once
// The square brush: every pixel of a stamp is a change, and a step, of its own.
#include <memory>

#include "document/tools/Tool.h"

std::unique_ptr<TEditTool> MakeBrushTool();

// One pixel as its own step: (x, y) is first clamped into the frame, so a stamp or a drag beyond
// the edge paints the edge. Nothing happens in a frame without pixels or when the pixel holds
// `colour` already.
TStepSummary PutPixelStep(TEditHistory& history, TDocumentState document, int x, int y,
                          TPaletteIndex colour);

// A stamp of the brush of edge `size` around (x, y), a step per pixel it changes, each reported.
// A position beyond the frame paints nothing (clamped onto the edge, a drag outside the view would
// draw along the edge), and the part of a stamp that reaches over an edge is left out.
void PaintBrushStamp(TToolContext& context, int x, int y, int32_t size, TPaletteIndex colour);

// Stamps on every cell of the line from (x0, y0) to (x1, y1) but the first (stamped with the
// position before), as far as the line lies in the frame: pointer events come further apart than
// cells on a quick drag, and the stroke must have no gaps.
void PaintBrushLine(TToolContext& context, int x0, int y0, int x1, int y1, int32_t size,
                    TPaletteIndex colour);
