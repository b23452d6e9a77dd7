/*
 * Ends a tool's change: the commit comes first, so StepDone hears only of a step already made, and
 * an unset StepDone is passed over.
 */
#include "document/tools/Tool.h"

#include "document/Transaction.h"

void CommitStep(TToolContext& context, TTransaction& transaction) {
  const TStepSummary step = transaction.Commit();
  if (!step.IsEmpty() && context.StepDone) context.StepDone(step);
}
