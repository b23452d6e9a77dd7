#pragma once
// The fill: the 4-connected region of one index around the pointer takes the colour, as one step.
#include <memory>

#include "document/tools/Tool.h"

std::unique_ptr<TEditTool> MakeFillTool();

// The fill at (x, y) as one step, reported when it changed anything. Outside the frame nothing
// happens.
void FillStep(TToolContext& context, int x, int y, TPaletteIndex colour);
