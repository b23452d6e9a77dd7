#include "document/tools/BrushTool.h"

#include <algorithm>
#include <limits>

#include "document/BrushStamp.h"
#include "document/Transaction.h"

namespace {

// Keeps a computed stamp position inside int; PutPixelStep clamps it into the frame after that.
int ToInt(int64_t v) {
  return static_cast<int>(
      std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

class TBrushTool : public TPointTool {
 protected:
  void Apply(TToolContext& context, int x, int y) override {
    PaintBrushStamp(context, x, y, context.BrushSize, context.Colour);
  }
};

}  // namespace

std::unique_ptr<TEditTool> MakeBrushTool() { return std::make_unique<TBrushTool>(); }

TStepSummary PutPixelStep(TEditHistory& history, TDocumentState document, int x, int y,
                          TPaletteIndex colour) {
  const T_SHP_Canvas* canvas = document.Current();
  // An empty frame has no edge pixel to clamp onto.
  if (canvas == nullptr || !canvas->HasPixels()) return {};
  TTransaction transaction(history, document);
  transaction.SetPixel(std::clamp(x, 0, canvas->Width() - 1),
                       std::clamp(y, 0, canvas->Height() - 1), colour);
  return transaction.Commit();
}

void PaintBrushStamp(TToolContext& context, int x, int y, int32_t size, TPaletteIndex colour) {
  const TStampSpan columns = BrushStampSpan(x, size);
  const TStampSpan rows = BrushStampSpan(y, size);
  for (int64_t i = columns.First; i < columns.End; ++i)
    for (int64_t j = rows.First; j < rows.End; ++j) {
      const TStepSummary step =
          PutPixelStep(context.History, context.Document, ToInt(i), ToInt(j), colour);
      if (!step.IsEmpty() && context.StepDone) context.StepDone(step);
    }
}
