#include "document/tools/BrushTool.h"

#include <algorithm>
#include <limits>

#include "document/BrushStamp.h"
#include "document/LineCells.h"
#include "document/Transaction.h"

namespace {

// Keeps a computed stamp position inside int; PutPixelStep clamps it into the frame after that.
int ToInt(int64_t v) {
  return static_cast<int>(
      std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool InsideFrame(const TToolContext& context, int64_t x, int64_t y) {
  const T_SHP_Canvas* canvas = context.EditableCanvas();
  return canvas != nullptr && x >= 0 && x < canvas->Width() && y >= 0 && y < canvas->Height();
}

// The brush stamps on a press; during a stroke it joins each position to the one before.
class TBrushTool : public TEditTool {
 public:
  void Press(TToolContext& context, int x, int y) override {
    PaintBrushStamp(context, x, y, context.BrushSize, context.Colour);
    Keep(x, y);
  }
  void Move(TToolContext& context, int x, int y) override { Continue(context, x, y); }
  void Release(TToolContext& context, int x, int y) override { Continue(context, x, y); }

 private:
  int lastX_ = 0;
  int lastY_ = 0;

  void Keep(int x, int y) {
    lastX_ = x;
    lastY_ = y;
  }
  void Continue(TToolContext& context, int x, int y) {
    if (context.InStroke) {
      PaintBrushLine(context, lastX_, lastY_, x, y, context.BrushSize, context.Colour);
    } else {
      PaintBrushStamp(context, x, y, context.BrushSize, context.Colour);
    }
    Keep(x, y);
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
  if (!InsideFrame(context, x, y)) return;
  const TStampSpan columns = BrushStampSpan(x, size);
  const TStampSpan rows = BrushStampSpan(y, size);
  // Each pixel of the stamp is its own change, journalled on its own.
  for (int64_t i = columns.First; i < columns.End; ++i)
    for (int64_t j = rows.First; j < rows.End; ++j) {
      if (!InsideFrame(context, i, j)) continue;
      const TStepSummary step =
          PutPixelStep(context.History, context.Document, ToInt(i), ToInt(j), colour);
      if (!step.IsEmpty() && context.StepDone) context.StepDone(step);
    }
}

void PaintBrushLine(TToolContext& context, int x0, int y0, int x1, int y1, int32_t size,
                    TPaletteIndex colour) {
  const T_SHP_Canvas* canvas = context.EditableCanvas();
  if (canvas == nullptr || !LineMayMeet(x0, y0, x1, y1, canvas->Width(), canvas->Height())) return;
  bool first = true, entered = false;
  WalkLine(x0, y0, x1, y1, [&](int64_t x, int64_t y) {
    const bool inside = InsideFrame(context, x, y);
    // A straight line that has left the frame does not come back into it.
    if (entered && !inside) return false;
    entered = entered || inside;
    if (!first) PaintBrushStamp(context, ToInt(x), ToInt(y), size, colour);
    first = false;
    return true;
  });
}
