/*
 * Fills from a point in a single transaction; the tool only passes its context's colour on to
 * FillStep.
 */
#include "document/tools/FillTool.h"

#include "document/Transaction.h"

namespace {

class TFillTool : public TPointTool {
 protected:
  void Apply(TToolContext& context, int x, int y) override {
    FillStep(context, x, y, context.Colour);
  }
};

}  // namespace

std::unique_ptr<TEditTool> MakeFillTool() { return std::make_unique<TFillTool>(); }

void FillStep(TToolContext& context, int x, int y, TPaletteIndex colour) {
  // Without an editable canvas no transaction is opened, so nothing is committed.
  if (context.EditableCanvas() == nullptr) return;
  TTransaction transaction(context.History, context.Document);
  transaction.Fill(x, y, colour);
  CommitStep(context, transaction);
}
