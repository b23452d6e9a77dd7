#include "document/tools/ColourPickerTool.h"

namespace {

class TColourPickerTool : public TPointTool {
 protected:
  void Apply(TToolContext& context, int x, int y) override {
    // Outside the frame (a drag that left the view) the picker leaves the colours as they are.
    const T_SHP_Canvas* canvas = context.EditableCanvas();
    if (canvas == nullptr || x < 0 || y < 0 || x >= canvas->Width() || y >= canvas->Height())
      return;
    const TPaletteIndex colour = (*canvas)[x][y];
    context.Colour = colour;
    if (context.PickColour) context.PickColour(context.LeftButton, colour);
  }
};

}  // namespace

std::unique_ptr<TEditTool> MakeColourPickerTool() { return std::make_unique<TColourPickerTool>(); }
