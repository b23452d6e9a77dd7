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
void PaintBrushStamp(TToolContext& context, int x, int y, int32_t size, TPaletteIndex colour);
